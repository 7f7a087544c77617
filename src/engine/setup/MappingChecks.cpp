// The code mappings against the company file, and the pending batches' codes.
#include "engine/PendingCodeCheck.h"
#include "engine/StagingRunStore.h"
#include "engine/setup/SetupCheckSteps.h"
#include "gateway/CompanyListQueries.h"
#include "gateway/Gateway.h"
#include "settings/CodeMappings.h"
#include "settings/MappingCheck.h"

namespace tarvolaqb {

namespace {

// At most this many reasons in one row; the Mapping page shows them all.
constexpr int kReasonsShown = 5;

// Keeps the first kReasonsShown reasons, joined by spaces, and counts the rest. For example, seven
// reasons give the first five followed by "and 2 more".
QString Reasons(const QStringList& reasons) {
    QStringList shown = reasons.mid(0, kReasonsShown);
    if (reasons.size() > kReasonsShown)
        shown.append(QStringLiteral("and %1 more").arg(reasons.size() - kReasonsShown));
    return shown.join(QStringLiteral(" "));
}

}  // namespace

// Adds one row for the mapping rows and, when Reckon can be asked, a second for the pending
// batches' codes. Incomplete tax-code or terms rows are found without Reckon. With no gateway,
// those alone decide the row, which is not applicable when they find nothing, and the
// pending-codes row is not added.
void CheckCodeMappings(SetupScene& scene, SetupCheckRecord& record) {
    const QString check = QStringLiteral("Code mappings");
    QStringList reasons;
    if (!scene.mappings->TaxCodesComplete())
        reasons.append(QStringLiteral("A tax code mapping row has no Reckon code."));
    if (!scene.mappings->TermsComplete())
        reasons.append(QStringLiteral("A terms mapping row has no Reckon code."));
    if (!scene.gateway) {
        if (reasons.isEmpty())
            record.Add(check, SetupOutcome::NotApplicable,
                       QStringLiteral("Reckon could not be asked, so the rows were not checked against its "
                                      "lists"));
        else
            record.Add(check, SetupOutcome::Failed, Reasons(reasons),
                       QStringLiteral("Give every row a Reckon code on the Mapping page."));
        return;
    }
    CompanyListQueries lists(scene.gateway->Channel());
    // With no settings, the rows' class column is not checked.
    const bool useClass = scene.settings && scene.settings->UseClass;
    for (const MappingRowProblem& problem : CheckMappings(*scene.mappings, lists, useClass).rows)
        reasons.append(problem.reason);
    if (reasons.isEmpty())
        record.Add(check, SetupOutcome::Passed,
                   QStringLiteral("every row names what the company file holds"));
    else
        record.Add(
            check, SetupOutcome::Failed, Reasons(reasons),
            QStringLiteral("Open the Mapping page and press \"Check against Reckon\": it marks each row "
                           "to mend."));

    const QString pendingCheck = QStringLiteral("Codes of the pending batches");
    // Both flags come from CheckStagingDatabase, so that check has to run before this one for the
    // pending batches to be read.
    if (!scene.database || !scene.schemaCurrent) {
        record.Add(pendingCheck, SetupOutcome::NotApplicable,
                   QStringLiteral("the staging database is not open or not current, so the pending batches "
                                  "were not read"));
        return;
    }
    StagingRunStore store(*scene.database, scene.ui);
    QStringList notes;
    // The same list queries as the mapping rows are reused, so each pending code is checked
    // against the company file's lists.
    for (const MappingNote& note : PendingCodesNoRowMaps(store, *scene.mappings, lists, *scene.settings))
        notes.append(note.text);
    if (notes.isEmpty())
        record.Add(pendingCheck, SetupOutcome::Passed, QStringLiteral("every code they use is mapped"));
    else
        record.Add(
            pendingCheck, SetupOutcome::Failed, Reasons(notes),
            QStringLiteral("Add a mapping row for each code on the Mapping page before the next run."));
}

}  // namespace tarvolaqb
