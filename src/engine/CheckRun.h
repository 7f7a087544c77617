#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>

#include "core/PreflightFinding.h"
#include "core/UserInterface.h"
#include "engine/RunStore.h"
#include "report/CheckRecord.h"

namespace tarvolaqb {

// What a dry run asks of the settings and the pre-flight check.
struct CheckHooks {
    std::function<QString()> inPath;       // the Pending folder
    std::function<bool()> taxCodesMapped;  // the run's own pre-run checks
    std::function<bool()> termsMapped;
    std::function<QList<PreflightFinding>(const QStringList& modules)> preflight;
};

// The dry run (tarvolaqb CHECK): every pending batch file, in the order the
// run takes them, is read and staged and given the pre-flight check. Nothing
// is registered, posted, written back or moved, and no batch file is
// deleted; what the run would report instead goes to the background log
// and to the check's record.
class CheckRun {
public:
    using Clock = std::function<QDateTime()>;

    CheckRun(RunStore* store, UserInterface& ui, CheckHooks hooks, QStringList* backgroundLog, Clock clock,
             CheckRecord& record)
        : store_(store),
          ui_(ui),
          hooks_(std::move(hooks)),
          log_(backgroundLog),
          clock_(std::move(clock)),
          record_(record) {}

    // True when the mappings are complete and every batch is clean.
    bool CheckBatches();

private:
    CheckedBatch CheckBatch(const QString& inPath, const QString& fileName);
    void AddLogLine(const QString& line);

    RunStore* store_;
    UserInterface& ui_;
    CheckHooks hooks_;
    QStringList* log_;
    Clock clock_;
    CheckRecord& record_;
};

}  // namespace tarvolaqb
