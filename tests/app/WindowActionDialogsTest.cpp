// The dialogs of "Undo a batch..." and "Reconcile..." on their own: what they
// offer, and what they refuse before anything reaches the company file.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "WindowFixture.h"
#include "app/ProcessPage.h"
#include "app/TfrmReconcile.h"
#include "app/TfrmUndoBatch.h"
#include "app/UndoReconcileText.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

// Builds one preview line of a purchase invoice bill with the given key and outcome; only the key,
// outcome and message vary between calls.
UndoEntry Entry(const QString& key, UndoOutcome outcome, const QString& message = {}) {
    UndoEntry entry;
    entry.caption = QStringLiteral("Purchase Invoices");
    entry.key = key;
    entry.txnKind = QStringLiteral("Bill");
    entry.outcome = outcome;
    entry.message = message;
    return entry;
}

}  // namespace

// A batch posted before the link remembered its postings is listed but never
// previewed or offered; a batch already undone offers nothing; a batch with a
// posting changed in Reckon is offered for the rest, and the confirmation
// counts both.
TEST(UndoBatchDialog, OffersOnlyWhatAnUndoWouldChange) {
    App();
    const QDateTime posted(QDate(2026, 12, 1), QTime(9, 30));
    // The fourth and fifth numbers pair as postings and postings undone: 1004 has 2 of 2 undone,
    // 1003 has 1 of 4 undone, and 900 carries the true flag and no postings.
    const QList<RememberedBatch> batches{
        {QStringLiteral("1005"), QStringLiteral("TVL_1005.dat"), posted, 3, 0, 300, 300, false},
        {QStringLiteral("1004"), QStringLiteral("TVL_1004.dat"), posted, 2, 2, 50, 50, false},
        {QStringLiteral("1003"), QStringLiteral("TVL_1003.dat"), posted, 4, 1, 80, 80, false},
        {QStringLiteral("900"), QStringLiteral("TVL_900.dat"), posted, 0, 0, 0, 0, true}};
    QStringList previewed;
    // The preview callback records each batch file it is asked to read, so the test can tell which
    // choices reached it.
    TfrmUndoBatch dialog(batches, [&previewed](const QString& batch) {
        previewed.append(batch);
        UndoRecord preview;
        // For "TVL_1005.dat" the text after the first underscore and before the first dot is
        // "1005".
        preview.batchNumber = batch.section('_', 1).section('.', 0, 0);
        preview.check = true;
        // 1004's preview reports both of its postings undone before, which leaves nothing to
        // offer.
        if (batch == QLatin1String("TVL_1004.dat")) preview.undoneBefore = 2;
        // Only 1005 has entries, one of each outcome, so its confirmation counts one posting per
        // line.
        if (batch == QLatin1String("TVL_1005.dat"))
            preview.entries = {
                Entry(QStringLiteral("PI1"), UndoOutcome::WouldDelete),
                Entry(QStringLiteral("PI2"), UndoOutcome::AlreadyGone),
                Entry(QStringLiteral("PI3"), UndoOutcome::LeftChanged,
                      QStringLiteral("changed in Reckon at 2026-12-02T10:00:00 since it was posted"))};
        return preview;
    });
    dialog.show();

    const QTableWidget* list = dialog.BatchGrid();
    QStringList statuses;
    // Column 7 holds the undo status; an item missing there would be a null dereference, so every
    // row is expected to fill it.
    for (int row = 0; row < list->rowCount(); ++row) statuses.append(list->item(row, 7)->text());
    EXPECT_EQ(statuses, (QStringList{QString(), QStringLiteral("Undone"), QStringLiteral("1 of 4 undone"),
                                     QStringLiteral("Not offered for undo: posted before the link remembered "
                                                    "its postings")}));

    // Choosing 900 must not call the callback, and its summary explains why Undo stays disabled.
    ASSERT_TRUE(dialog.ChooseBatch(QStringLiteral("900")));
    EXPECT_TRUE(previewed.isEmpty()) << "nothing is read for a batch that cannot be undone";
    EXPECT_TRUE(dialog.PreviewSummary()->text().contains(QStringLiteral("not offered for undo")));
    EXPECT_FALSE(dialog.UndoButton()->isEnabled());

    ASSERT_TRUE(dialog.ChooseBatch(QStringLiteral("1004")));
    EXPECT_EQ(previewed, QStringList{QStringLiteral("TVL_1004.dat")});
    EXPECT_FALSE(dialog.UndoButton()->isEnabled()) << "everything was undone before";

    // 1005 has one entry that would still be deleted, which is enough to enable Undo.
    ASSERT_TRUE(dialog.ChooseBatch(QStringLiteral("1005")));
    EXPECT_TRUE(dialog.UndoButton()->isEnabled());
    EXPECT_EQ(dialog.PreviewGrid()->rowCount(), 3);
    EXPECT_EQ(dialog.PreviewGrid()->item(2, 5)->text(),
              QStringLiteral("Left, changed in Reckon since it was posted: changed in Reckon at "
                             "2026-12-02T10:00:00 since it was posted"));
    EXPECT_EQ(
        UndoConfirmationText(dialog.ChosenPreview()),
        QStringLiteral("Undo Batch No 1005? 1 posting of the batch will be deleted from the company file.\n"
                       "1 posting no longer in the company file will be marked undone.\n"
                       "1 posting will be left in the company file (see the list).\n\n"
                       "Suppliers the batch added or changed stay in Reckon."));

    // A copy of the chosen preview with stopped set stands for a read of Reckon that failed part
    // way.
    UndoRecord stopped = dialog.ChosenPreview();
    stopped.stopped = true;
    EXPECT_FALSE(UndoWouldChange(stopped)) << "a preview that could not read Reckon offers nothing";
}

// The window's dialog starts with the range the RECONCILE command takes when
// given none (the previous and the current month) and will not start on a
// range that ends before it starts; cancelled, nothing is reconciled.
TEST(ReconcileDialog, StartsWithTheCommandsRangeAndRefusesABackwardRange) {
    WindowFixture w;
    // The expected range comes from the link's own clock, not the system date.
    const QDate today = w.link.Now().date();
    const QDate monthStart(today.year(), today.month(), 1);
    QDate from, to;
    bool startable = true;
    bool problemShown = false;
    // The dialog is opened with exec(), so the checks run inside its modal loop; anything but the
    // reconcile dialog is recorded as a failure and closed so the click can return.
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmReconcile*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "not the reconcile dialog: " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        from = dialog->FromEdit()->date();
        to = dialog->ToEdit()->date();
        // Setting From to the day after To makes the range end before it starts, which should
        // disable Start and show the range problem.
        dialog->FromEdit()->setDate(to.addDays(1));
        startable = dialog->StartButton()->isEnabled();
        problemShown = dialog->findChild<QLabel*>(QStringLiteral("lblRangeProblem"))->isVisibleTo(dialog);
        // Rejecting cancels the dialog so no reconciliation runs.
        dialog->reject();
    });
    w.window->Process()->ReconcileButton()->click();
    // If today is 2026-12-15, From is 2026-11-01 and To is 2026-12-31, the last day of the current
    // month.
    EXPECT_EQ(from, monthStart.addMonths(-1));
    EXPECT_EQ(to, monthStart.addMonths(1).addDays(-1));
    EXPECT_FALSE(startable);
    EXPECT_TRUE(problemShown);
    // An invalid start time on the last record shows that no reconciliation began.
    EXPECT_FALSE(w.link.LastReconcile().started.isValid()) << "nothing was reconciled";
}
