/*
 * Checks the pieces of the lookup pick list without a company. GetListItem reads comma lists by
 * position, BuildLookupColumns pairs visibility and caption lists with fields by position, and
 * EditorFor picks an editor from a field. The TfrmqryLookup and TfrmTermsType dialogs are driven
 * through ShowLookup and AskTermsType. CostCentres supplies data with the record id field first,
 * and Visible reduces the built columns to field and caption pairs that gtest can compare and
 * print. Each dialog is steered by an OnNextModal handler registered before the call that shows
 * it.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "WidgetTestSupport.h"
#include "core/ListItem.h"
#include "settings/ui/LookupColumns.h"
#include "settings/ui/TfrmTermsType.h"
#include "settings/ui/TfrmqryLookup.h"

using namespace tarvolaqb;
using namespace tarvolaqb::test;

namespace {

LookupField Text(const char* name) {
    // The same text goes into both name members of the field.
    return {QString::fromLatin1(name), QString::fromLatin1(name), LookupFieldType::String};
}

// The cost-centre lookup as the pick list receives it: record id first.
LookupData CostCentres(int rows) {
    LookupData data;
    data.fields = {{QStringLiteral("RecId"), QStringLiteral("RecId"), LookupFieldType::Integer},
                   Text("CostCentreCode"),
                   Text("CostCentreDescription")};
    // Rows are numbered from 1: row i has RecId i, code CCi and description "Centre i", so the
    // second row (index 1) has code CC2.
    for (int i = 1; i <= rows; ++i)
        data.rows.append({i, QStringLiteral("CC%1").arg(i), QStringLiteral("Centre %1").arg(i)});
    return data;
}

// The defaulted == and PrintTo below let EXPECT_EQ compare vectors of these pairs and print a
// mismatch readably.
struct VisibleColumn {
    QString field;
    QString caption;
    bool operator==(const VisibleColumn&) const = default;
};

std::vector<VisibleColumn> Visible(const QList<LookupField>& fields, const QList<LookupColumn>& columns) {
    std::vector<VisibleColumn> shown;
    for (const LookupColumn& column : columns)
        if (column.visible) shown.push_back({fields.at(column.field).name, column.caption});
    return shown;
}

void PrintTo(const VisibleColumn& c, std::ostream* os) {
    *os << c.field.toStdString() << ":" << c.caption.toStdString();
}

}  // namespace

TEST(LookupColumns, ListItems) {
    struct Case {
        const char* list;
        int item;
        const char* expected;
    };
    // Items are counted from 1 and trimmed of spaces. An empty slot, the empty item after a
    // trailing comma, item 0 and any item past the end all give an empty string; for example, item
    // 3 of "T,T," is the empty text after the last comma.
    for (const Case& c :
         {Case{"a,b,c", 2, "b"}, Case{" a , b ", 2, "b"}, Case{"T,T,", 3, ""}, Case{"T,T,", 2, "T"},
          Case{"a,,c", 2, ""}, Case{"a,,c", 3, "c"}, Case{"", 1, ""}, Case{"a", 0, ""}, Case{"a,b", 5, ""}})
        EXPECT_EQ(GetListItem(QString::fromLatin1(c.list), c.item), QString::fromLatin1(c.expected))
            << c.list << " item " << c.item;
}

TEST(LookupColumns, VisibilityAndCaptionsByPosition) {
    const QList<LookupField> standardTerms = {
        Text("ListID"),     Text("EditSequence"),    Text("Name"),       Text("IsActive"),
        Text("StdDueDays"), Text("StdDiscountDays"), Text("DiscountPct")};
    QList<LookupField> wider = standardTerms;
    wider.append(Text("Extra"));
    struct Case {
        const char* name;
        QList<LookupField> fields;
        const char* visibility;
        const char* captions;
        std::vector<VisibleColumn> expected;
    };
    // Each case gives the visible columns in order, so any field not listed must end up hidden.
    const std::vector<Case> cases = {
        // The record id is never a column; positions still count it.
        {"cost centres",
         CostCentres(0).fields,
         "T,T,",
         "Recid,Cost Centre,Description,",
         {{"CostCentreCode", "Cost Centre"}, {"CostCentreDescription", "Description"}}},
        // The placeholders "1", "2" and "3" fall on hidden columns.
        {"standard terms",
         standardTerms,
         "F,F,T,F,T,T,T,",
         "1,2,Terms,3,Due Days,Discount Days,Discount %,",
         {{"Name", "Terms"},
          {"StdDueDays", "Due Days"},
          {"StdDiscountDays", "Discount Days"},
          {"DiscountPct", "Discount %"}}},
        // A field beyond both lists shows under its own label.
        {"extra field",
         wider,
         "F,F,T,F,T,T,T,",
         "1,2,Terms,3,Due Days,Discount Days,Discount %,",
         {{"Name", "Terms"},
          {"StdDueDays", "Due Days"},
          {"StdDiscountDays", "Discount Days"},
          {"DiscountPct", "Discount %"},
          {"Extra", "Extra"}}},
        // An empty caption item keeps the field's own label.
        {"class",
         {Text("ListID"), Text("EditSequence"), Text("Name"), Text("FullName"), Text("IsActive")},
         "F,F,F,T,F,",
         ",,,Full Class Name,",
         {{"FullName", "Full Class Name"}}},
    };
    // Comparing only the visible pairs checks which fields show, their order and their captions in
    // one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(Visible(c.fields, BuildLookupColumns(c.fields, QString::fromLatin1(c.visibility),
                                                       QString::fromLatin1(c.captions))),
                  c.expected)
            << c.name;
}

TEST(LookupColumns, EditorFollowsFieldType) {
    struct Case {
        LookupField field;
        LookupEditor editor;
    };
    // The editor follows the field type alone, except that the name TrackingColour turns an
    // Integer field into the Colour editor. Other falls to Default.
    for (const Case& c : {Case{{"A", "A", LookupFieldType::String}, LookupEditor::Text},
                          Case{{"A", "A", LookupFieldType::Integer}, LookupEditor::Text},
                          Case{{"A", "A", LookupFieldType::Boolean}, LookupEditor::CheckBox},
                          Case{{"A", "A", LookupFieldType::Float}, LookupEditor::Calculator},
                          Case{{"A", "A", LookupFieldType::Currency}, LookupEditor::Currency},
                          Case{{"A", "A", LookupFieldType::DateTime}, LookupEditor::Date},
                          Case{{"A", "A", LookupFieldType::Memo}, LookupEditor::Memo},
                          Case{{"TrackingColour", "T", LookupFieldType::Integer}, LookupEditor::Colour},
                          Case{{"A", "A", LookupFieldType::Other}, LookupEditor::Default}})
        EXPECT_EQ(EditorFor(c.field), c.editor) << c.field.name.toStdString() << int(c.field.type);
}

// How the user leaves the pick list, and what the list then answers.
TEST(LookupDialog, AnswersTheChosenRowOnlyOnOk) {
    App();
    enum class Leave { Ok, DoubleClick, Cancel, Escape, CloseBox };
    struct Case {
        const char* name;
        int rows;
        Leave leave;
        const char* expected;
    };
    // Only OK and a double click answer a row. Cancel, Esc and closing the window answer empty,
    // and OK on an empty list answers empty because no row exists.
    for (const Case& c :
         {Case{"OK on the second row", 3, Leave::Ok, "CC2"},
          Case{"double click on the second row", 3, Leave::DoubleClick, "CC2"},
          Case{"Cancel", 3, Leave::Cancel, ""}, Case{"Esc in the grid", 3, Leave::Escape, ""},
          Case{"window closed", 3, Leave::CloseBox, ""}, Case{"OK on an empty list", 0, Leave::Ok, ""}}) {
        const LookupData data = CostCentres(c.rows);
        // c is captured by reference; the handler runs inside ShowLookup below, while c is still
        // in scope.
        OnNextModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Cost Centre"));
            QTableView* grid = dialog->Grid();
            // The grid has focus on opening, which is why the Esc and Enter key clicks reach it.
            EXPECT_EQ(dialog->focusWidget(), grid);
            // Row 1 (CC2) is made current only when it exists, so with 0 rows OK is pressed with
            // no row current.
            if (c.rows > 1) grid->setCurrentIndex(grid->model()->index(1, 0));
            switch (c.leave) {
                case Leave::Ok:
                    dialog->btnOK()->click();
                    break;
                case Leave::DoubleClick:
                    // The signal is emitted directly on the current row instead of simulating the
                    // mouse.
                    Q_EMIT grid->doubleClicked(grid->currentIndex());
                    break;
                case Leave::Cancel:
                    dialog->btnCancel()->click();
                    break;
                case Leave::Escape:
                    QTest::keyClick(grid, Qt::Key_Escape);
                    break;
                case Leave::CloseBox:
                    dialog->close();
                    break;
            }
        });
        // The answer is the CostCentreCode of the chosen row: CC2 for row 1, empty for the cases
        // that leave without a row.
        EXPECT_EQ(ShowLookup(nullptr, QStringLiteral("Select Cost Centre"), data, QStringLiteral("T,T,"),
                             QStringLiteral("Recid,Cost Centre,Description,"), QStringLiteral("Recid"),
                             QStringLiteral("CostCentreCode")),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST(LookupDialog, GridShowsOnlyTheListedColumnsWithinTheWidthLimits) {
    App();
    TfrmqryLookup dialog;
    const LookupData data = CostCentres(2);
    dialog.SetData(data, QStringLiteral("T,T,"), QStringLiteral("Recid,Cost Centre,Description,"));
    const QAbstractItemModel* model = dialog.Grid()->model();
    // The visibility list "T,T," and the captions give exactly two model columns, headed by the
    // caption items that follow Recid.
    ASSERT_EQ(model->columnCount(), 2);  // no record id column
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cost Centre"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
    // Only bounds are checked: the first column at least 200 and the dialog between 440 and 600
    // wide.
    EXPECT_GE(dialog.Grid()->columnWidth(0), 200);
    EXPECT_GE(dialog.width(), 440);
    EXPECT_LE(dialog.width(), 600);
}

TEST(TermsTypeDialog, AnswersOnlyThroughItsButtons) {
    App();
    struct Case {
        const char* name;
        std::function<void(TfrmTermsType*)> act;
        bool answered;
        const char* type;
    };
    // Only the two buttons answer, each with its own type text. Closing the window or pressing Esc
    // leaves answered false and the type empty.
    for (const Case& c :
         {Case{"standard", [](TfrmTermsType* d) { d->btnStandard()->click(); }, true, "StandardTerms"},
          Case{"date driven", [](TfrmTermsType* d) { d->btnDateDriven()->click(); }, true, "DateDrivenTerms"},
          Case{"window closed", [](TfrmTermsType* d) { d->close(); }, false, ""},
          Case{"Esc", [](TfrmTermsType* d) { QTest::keyClick(d, Qt::Key_Escape); }, false, ""}}) {
        OnNextModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmTermsType*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Type of Terms"));
            c.act(dialog);
        });
        const TermsTypeAnswer answer = AskTermsType(nullptr);
        EXPECT_EQ(answer.answered, c.answered) << c.name;
        EXPECT_EQ(answer.type, QString::fromLatin1(c.type)) << c.name;
    }
}

// The pick list opens on the row's current value, so Enter keeps it; with no
// value (or one the list lacks) no row is current and OK is not the default
// button: Enter picks nothing the user did not choose.
TEST(LookupDialog, OpensOnTheCurrentValueOrOnNothing) {
    App();
    struct Case {
        const char* current;
        int currentRow;  // -1: none
        const char* enterPicks;
    };
    // The match ignores case: "cc2" opens on row 1, and Enter answers "CC2" as the list spells it.
    // An empty or unknown value leaves no current row, so -1.
    for (const Case& c :
         {Case{"CC3", 2, "CC3"}, Case{"cc2", 1, "CC2"}, Case{"", -1, ""}, Case{"GONE", -1, ""}}) {
        SCOPED_TRACE(c.current);
        const LookupData data = CostCentres(4);
        OnNextModal([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmqryLookup*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->CurrentRow(), c.currentRow);
            // OK is the default button only while a row is current.
            EXPECT_EQ(dialog->btnOK()->isDefault(), c.currentRow >= 0);
            // With OK as default, Enter closes the dialog on the current row. Without a current
            // row the dialog stays open.
            QTest::keyClick(dialog->Grid(), Qt::Key_Return);
            if (dialog->isVisible()) dialog->btnOK()->click();  // OK clicked on no row
        });
        // The trailing argument is the row's current value, which the list opens on.
        EXPECT_EQ(ShowLookup(nullptr, QStringLiteral("Select Cost Centre"), data, QStringLiteral("T,T,"),
                             QStringLiteral("Recid,Cost Centre,Description,"), QStringLiteral("Recid"),
                             QStringLiteral("CostCentreCode"), QString::fromLatin1(c.current)),
                  QString::fromLatin1(c.enterPicks));
    }
}
