/*
 * Builds the mapping page: a vertical tab widget with one MappingGrid per mapping table, each over
 * a CheckedTableModel, plus a check button and a summary label. The constructor builds each grid,
 * sets per-column typing rules on its model and attaches pick-list callbacks that run
 * MappingPickLists members through guarded. The check button hands the check callback's result to
 * ShowCheck, which puts row problems on the grid models and keeps the notes. ShowCheckMarks then
 * recomputes the tab markers and the summary whenever a table's view or the front tab changes. A
 * MappingPage value doubles as its tab index throughout, so the enum order must match the order
 * the tabs are added.
 */
#include "settings/ui/MappingView.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/CodeMappings.h"
#include "settings/ui/CheckedTableModel.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/TextTableModel.h"

namespace tarvolaqb {

namespace {

// The pages in tab order; ShowCheck and ShowCheckMarks walk this list, so a new page needs an
// entry here, a case in Grid() and a slot in needsAttention_.
constexpr MappingPage kMappingPages[] = {MappingPage::Accounts, MappingPage::TaxCodes, MappingPage::Terms};

}  // namespace

MappingView::MappingView(CodeMappings& mappings, MappingPickLists& picks, bool bFullDebug, QWidget* parent)
    : QWidget(parent), mappings_(mappings), picks_(picks) {
    setObjectName(QStringLiteral("tsMapping"));
    // The default runs the step with nothing around it; the owner may replace it to show errors
    // the pick lists and the check raise.
    guarded = [](const std::function<void()>& step) { step(); };
    pcMapping_ = new QTabWidget(this);
    pcMapping_->setObjectName(QStringLiteral("pcMapping"));
    pcMapping_->setTabPosition(QTabWidget::West);

    // BuildGrid fills this out-parameter with the new grid's model, so each SetTypingAllowed or
    // SetReferenceOnly call below applies to the grid built just before it.
    TextTableModel* model = nullptr;
    accounts_ = BuildGrid("DBViewAccountMapping", mappings.Accounts(), model);
    // Columns 0 and 1 take typed text only in full-debug mode; column 3 of the accounts grid
    // always takes it, and column 2 is reference-only.
    model->SetTypingAllowed(0, bFullDebug);
    model->SetTypingAllowed(1, bFullDebug);
    model->SetReferenceOnly(2);
    model->SetTypingAllowed(3, true);
    SetPick(accounts_, QStringLiteral("TarvolaCode"),
            &MappingPickLists::DBViewAccountMappingTarvolaCodePropertiesButtonClick);
    SetPick(accounts_, QStringLiteral("QBCode"),
            &MappingPickLists::DBViewAccountMappingQuickbooksCodePropertiesButtonClick);
    SetPick(accounts_, QStringLiteral("AccountClass"),
            &MappingPickLists::DBViewAccountMappingQBClassPropertiesButtonClick);

    taxCodes_ = BuildGrid("DBViewTaxMapping", mappings.TaxCodes(), model);
    model->SetTypingAllowed(0, bFullDebug);
    model->SetTypingAllowed(1, bFullDebug);
    model->SetReferenceOnly(2);
    SetPick(taxCodes_, QStringLiteral("TarvolaCode"),
            &MappingPickLists::DBViewTaxMappingTarvolaCodePropertiesButtonClick);
    SetPick(taxCodes_, QStringLiteral("QBCode"),
            &MappingPickLists::DBViewTaxMappingQuickbooksCodePropertiesButtonClick);

    terms_ = BuildGrid("DBViewTermsMapping", mappings.Terms(), model);
    // On the terms grid column 0 always takes typed text, and only column 1 follows the full-debug
    // flag.
    model->SetTypingAllowed(0, true);
    model->SetTypingAllowed(1, bFullDebug);
    SetPick(terms_, QStringLiteral("TarvolaCode"),
            &MappingPickLists::DBViewTermsMappingTarvolaCodePropertiesButtonClick);
    SetPick(terms_, QStringLiteral("QBCode"),
            &MappingPickLists::DBViewTermsMappingQBCodePropertiesButtonClick);

    // Each grid is moved from the view into its own page widget; the tabs are added as Accounts,
    // Tax Codes, Terms, the order of kMappingPages and of Grid().
    for (auto [grid, name, caption] :
         {std::tuple{accounts_, "tsAccounts", "Accounts"}, std::tuple{taxCodes_, "tsTaxCodes", "Tax Codes"},
          std::tuple{terms_, "tsTerms", "Terms"}}) {
        auto* page = new QWidget(pcMapping_);
        page->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        grid->setParent(page);
        layout->addWidget(grid);
        pcMapping_->addTab(page, QString::fromLatin1(caption));
    }
    // The marks are recomputed before innerPageChanged is told, so the summary already speaks of
    // the new front tab; the tab index is cast straight to MappingPage.
    connect(pcMapping_, &QTabWidget::currentChanged, this, [this](int index) {
        ShowCheckMarks();
        if (innerPageChanged) innerPageChanged(static_cast<MappingPage>(index));
    });
    // A change in any of the six tables, lookups included, can add or clear a mark, so each one
    // redraws the marks; ShowCheckMarks does nothing until a check has run.
    for (TextTable* table :
         {&mappings.Accounts(), &mappings.TaxCodes(), &mappings.Terms(), &mappings.CostCentres(),
          &mappings.TaxCodeLookup(), &mappings.CreditTermsLookup()})
        connect(table, &TextTable::viewChanged, this, &MappingView::ShowCheckMarks);
    btnCheckMappings_ = new QPushButton(QStringLiteral("Check against Reckon"), this);
    btnCheckMappings_->setObjectName(QStringLiteral("btnCheckMappings"));
    // The check runs only when its callback is set, and inside guarded like the pick lists.
    connect(btnCheckMappings_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (checkAgainstReckon) ShowCheck(checkAgainstReckon());
        });
    });
    lblMappingCheck_ = new QLabel(this);
    lblMappingCheck_->setObjectName(QStringLiteral("lblMappingCheck"));
    lblMappingCheck_->setWordWrap(true);
    lblMappingCheck_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMapping_);
    layout->addWidget(btnCheckMappings_, 0, Qt::AlignLeft);
    layout->addWidget(lblMappingCheck_);
}

void MappingView::ShowCheck(const MappingCheckResult& result) {
    // Every page gets a hash, even an empty one, so rows marked by an earlier check lose their
    // mark; if the result names the same row of a page twice, QHash::insert keeps the last reason.
    for (MappingPage page : kMappingPages) {
        QHash<int, QString> problems;
        for (const MappingRowProblem& problem : result.rows)
            if (problem.page == page) problems.insert(problem.row, problem.reason);
        // The cast holds because BuildGrid gives every grid a CheckedTableModel.
        static_cast<CheckedTableModel*>(Grid(page)->model())->SetRowProblems(problems);
    }
    notes_ = result.notes;
    // Set before ShowCheckMarks, which returns at once while it is false.
    checked_ = true;
    ShowCheckMarks();
}

QStringList MappingView::AttentionLines(MappingPage inner) const {
    // Example: 3 marked rows give the line "3 mapping rows need attention; …"; 0 gives no count
    // line, so a page with no marks, no notes and nothing from UnmappedLookupCodes yields an empty
    // list.
    const int markedRows = static_cast<const CheckedTableModel*>(Grid(inner)->model())->MarkedRowCount();
    QStringList lines;
    if (markedRows == 1)
        lines.append(
            QStringLiteral("1 mapping row needs attention; it is marked (the reason shows when the "
                           "mouse rests on it)."));
    else if (markedRows > 1)
        lines.append(QStringLiteral("%1 mapping rows need attention; they are marked (the reason shows when "
                                    "the mouse rests on a row).")
                         .arg(markedRows));
    for (const MappingNote& note : notes_)
        if (note.page == inner) lines.append(note.text);
    lines << UnmappedLookupCodes(mappings_, inner);
    return lines;
}

bool MappingView::TabNeedsAttention(MappingPage inner) const {
    // Indexed by the page's enum value; all false until ShowCheckMarks runs after a check.
    return needsAttention_[static_cast<size_t>(inner)];
}

// Called after a check and whenever a mapping or the tab in front changes:
// the marker (a warning sign, the caption in red) stays on the tabs that
// still need attention, and the summary speaks of the tab in front.
void MappingView::ShowCheckMarks() {
    if (!checked_) return;
    const MappingPage shown = InnerPage();
    QStringList lines;
    QStringList otherTabs;
    for (MappingPage page : kMappingPages) {
        const QStringList attention = AttentionLines(page);
        const int index = static_cast<int>(page);
        // A page is marked when AttentionLines returns anything: a marked row, a note of the check
        // or a line from UnmappedLookupCodes.
        const bool marked = !attention.isEmpty();
        needsAttention_[static_cast<size_t>(index)] = marked;
        // The default QIcon and QColor clear the icon and colour of a tab that no longer needs
        // attention.
        pcMapping_->setTabIcon(index, marked ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
        pcMapping_->tabBar()->setTabTextColor(index, marked ? QColor(Qt::red) : QColor());
        pcMapping_->setTabToolTip(index,
                                  marked ? QStringLiteral("Rows on this tab need attention") : QString());
        // Only the front tab supplies summary lines; other marked tabs are just named.
        if (page == shown)
            lines = attention;
        else if (marked)
            otherTabs.append(pcMapping_->tabText(index));
    }
    // Example: Terms in front and clear, Accounts and Tax Codes marked, gives the all-clear
    // sentence and then "The Accounts and Tax Codes tabs need attention as well (marked)."; one
    // other tab gives "The Tax Codes tab needs attention as well (marked)."
    if (lines.isEmpty())
        lines.append(
            QStringLiteral("Every mapping row on this tab names a Reckon code the company file holds."));
    if (!otherTabs.isEmpty())
        lines.append(QStringLiteral("The %1 tab%2 need%3 attention as well (marked).")
                         .arg(otherTabs.join(QStringLiteral(" and ")),
                              otherTabs.size() > 1 ? QStringLiteral("s") : QString(),
                              otherTabs.size() > 1 ? QString() : QStringLiteral("s")));
    lblMappingCheck_->setText(lines.join(QLatin1Char('\n')));
}

MappingGrid* MappingView::BuildGrid(const char* name, TextTable& table, TextTableModel*& model) {
    auto* grid = new MappingGrid(this);
    grid->setObjectName(QString::fromLatin1(name));
    model = new CheckedTableModel(table, grid);
    grid->setModel(model);
    // Each column is at least as wide as its header's size hint; column 0 is at least 110 pixels,
    // every other column at least 160.
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnWidth(
            column, std::max(column == 0 ? 110 : 160, grid->horizontalHeader()->sectionSizeHint(column)));
    // The grid's current row is the table's current row while the table browses.
    auto follow = [grid, model] {
        // A row of -1 means nothing to follow; the grid keeps its column, or takes column 0 when
        // it has no current index (column -1).
        const int row = model->CurrentGridRow();
        if (row >= 0 && row != grid->currentIndex().row())
            grid->setCurrentIndex(model->index(row, std::max(grid->currentIndex().column(), 0)));
    };
    // Only a model reset moves the grid onto the table's current row.
    connect(model, &QAbstractItemModel::modelReset, grid, follow);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [model](const QModelIndex& current) {
                // Outside Browse the grid's row change is not passed on, so a row in edit or
                // insert stays the table's current row.
                if (model->Table().State() == TableState::Browse) model->Table().SetCurrentRow(current.row());
            });
    grid->lockedRow = [model] { return model->Table().EditRow(); };
    // In Browse the row becomes current and the pick goes ahead; otherwise only the row in edit
    // passes. Example: with row 4 in edit, row 2 returns false and row 4 true.
    grid->rowChosen = [model](int row) {
        TextTable& t = model->Table();
        if (t.State() == TableState::Browse) t.SetCurrentRow(row);
        // A pick fills the row in edit only.
        return t.State() == TableState::Browse || row == model->CurrentGridRow();
    };
    return grid;
}

void MappingView::SetPick(MappingGrid* grid, const QString& column, void (MappingPickLists::*pick)()) {
    // The cast holds because BuildGrid gives every grid a CheckedTableModel, which the
    // out-parameter types as a TextTableModel.
    const auto* model = static_cast<TextTableModel*>(grid->model());
    MappingPickLists* picks = &picks_;
    // The callback calls the member on picks_ inside guarded, so pick-list errors go through the
    // same handler as the check.
    grid->SetPickList(model->Table().ColumnIndex(column),
                      [this, picks, pick] { guarded([picks, pick] { (picks->*pick)(); }); });
}

void MappingView::ShowInnerPage(MappingPage inner) {
    pcMapping_->setCurrentIndex(static_cast<int>(inner));
}

void MappingView::ShowCode(MappingPage inner, const QString& code) {
    ShowInnerPage(inner);
    MappingGrid* grid = Grid(inner);
    const auto* model = static_cast<TextTableModel*>(grid->model());
    const int column = model->Table().ColumnIndex(QStringLiteral("TarvolaCode"));
    // The loop does not run when the table has no TarvolaCode column (-1). Both sides are trimmed
    // and compared ignoring case, so " ab1 " finds "AB1"; the first match is selected, scrolled to
    // and focused, and with no match the grid stays as it was.
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        if (model->data(index, Qt::DisplayRole)
                .toString()
                .trimmed()
                .compare(code.trimmed(), Qt::CaseInsensitive) == 0) {
            grid->setCurrentIndex(index);
            grid->scrollTo(index);
            grid->setFocus();
            return;
        }
    }
}

MappingPage MappingView::InnerPage() const {
    // Relies on the tab index and the enum value agreeing, as ShowInnerPage does.
    return static_cast<MappingPage>(pcMapping_->currentIndex());
}

void MappingView::SetClassColumnVisible(bool visible) {
    // The column is found by name in the accounts table and hidden when visible is false.
    accounts_->setColumnHidden(mappings_.Accounts().ColumnIndex(QStringLiteral("AccountClass")), !visible);
}

MappingGrid* MappingView::Grid(MappingPage inner) const {
    switch (inner) {
        case MappingPage::Accounts:
            return accounts_;
        case MappingPage::TaxCodes:
            return taxCodes_;
        case MappingPage::Terms:
            return terms_;
    }
    // Reached only for a value outside the three pages; the accounts grid is returned.
    return accounts_;
}

}  // namespace tarvolaqb
