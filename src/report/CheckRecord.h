#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "report/OperationRecord.h"

namespace tarvolaqb {

// What the dry run found of one pending batch file.
struct CheckedBatch {
    enum class Verdict { Clean, Problems, Unreadable, AlreadyProcessed };

    QString batchNumber;
    QString fileName;
    Verdict verdict = Verdict::Clean;
    QStringList findings;  // the pre-flight findings, or why the file cannot be read

    // "clean", "problems", "cannot be read", "already processed".
    QString VerdictText() const;
};

// Everything one dry run (tarvolaqb CHECK) found: the mappings a run would
// stop at and each pending batch's pre-flight findings. Nothing was posted,
// registered, written back or moved.
struct CheckRecord : OperationRecord {
    QString pendingFolder;
    // What a run would stop at before taking any batch (tax codes, terms).
    QStringList mappingProblems;
    QList<CheckedBatch> batches;

    int Count(CheckedBatch::Verdict verdict) const;
    // Anything a run would stop at, hold or fail on.
    bool Clean() const;

    QString Title() const override { return QStringLiteral("Check"); }
    QString Noun() const override { return QStringLiteral("check"); }
    QString FileSuffix() const override { return QStringLiteral("_check"); }
    // "completed", "completed with problems", "stopped".
    QString OutcomeText() const override;
    // 0 everything clean, 3 any problem found, 1 stopped, 5 the folder was busy.
    int ExitStatus() const override;
    // "Check completed with problems: 3 batches: 1 clean, 1 with problems, 1 cannot be read, 0 already
    // processed".
    QString Summary() const override;
    QByteArray ReportJson() const override;
    QByteArray ReportHtml() const override;
    // The mappings and every batch with problems, each finding on a line.
    QStringList AlertLines() const override;
};

}  // namespace tarvolaqb
