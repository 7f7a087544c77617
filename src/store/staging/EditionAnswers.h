#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tarvolaqb {

class StagingDatabase;

// What the package's edition answered when an element the link relies on
// was asked (the set-up check's probes, a lookup that found IncludeLineItems
// refused), kept per company file so that the runs choose their way up front.
inline constexpr char kEditionAnswersTable[] = "LINKEDITION";

void CreateEditionAnswersTable(StagingDatabase& db);
// Replaces what was kept for the element and company file. Does nothing on
// a database whose schema is older than the table.
void RememberEditionAnswer(StagingDatabase& db, const QString& companyFile, const QString& element,
                           bool refused, const QDateTime& at);
// Whether the package refused the element for this company file the last time
// it was asked; nothing when it never was.
std::optional<bool> EditionRefused(StagingDatabase& db, const QString& companyFile, const QString& element);

}  // namespace tarvolaqb
