#include "settings/ui/MappingView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/CodeMappings.h"
#include "settings/ui/CheckedTableModel.h"
#include "settings/ui/MappingGrid.h"
#include "settings/ui/PickLists.h"
#include "settings/ui/TextTableModel.h"

namespace tarvolaqb {

MappingView::MappingView(CodeMappings& mappings, MappingPickLists& picks, bool bFullDebug, QWidget* parent)
    : QWidget(parent), mappings_(mappings), picks_(picks) {
    setObjectName(QStringLiteral("tsMapping"));
    guarded = [](const std::function<void()>& step) { step(); };
    pcMapping_ = new QTabWidget(this);
    pcMapping_->setObjectName(QStringLiteral("pcMapping"));
    pcMapping_->setTabPosition(QTabWidget::West);

    TextTableModel* model = nullptr;
    accounts_ = BuildGrid("DBViewAccountMapping", mappings.Accounts(), model);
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
    model->SetTypingAllowed(0, true);
    model->SetTypingAllowed(1, bFullDebug);
    SetPick(terms_, QStringLiteral("TarvolaCode"),
            &MappingPickLists::DBViewTermsMappingTarvolaCodePropertiesButtonClick);
    SetPick(terms_, QStringLiteral("QBCode"),
            &MappingPickLists::DBViewTermsMappingQBCodePropertiesButtonClick);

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
    connect(pcMapping_, &QTabWidget::currentChanged, this, [this](int index) {
        if (innerPageChanged) innerPageChanged(static_cast<MappingPage>(index));
    });
    btnCheckMappings_ = new QPushButton(QStringLiteral("Check against Reckon"), this);
    btnCheckMappings_->setObjectName(QStringLiteral("btnCheckMappings"));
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
    for (MappingPage page : {MappingPage::Accounts, MappingPage::TaxCodes, MappingPage::Terms}) {
        QHash<int, QString> problems;
        for (const MappingRowProblem& problem : result.rows)
            if (problem.page == page) problems.insert(problem.row, problem.reason);
        static_cast<CheckedTableModel*>(Grid(page)->model())->SetRowProblems(problems);
    }
    QStringList lines{
        result.rows.isEmpty()
            ? QStringLiteral("Every mapping row names a Reckon code the company file holds.")
            : QStringLiteral("%1 mapping rows need attention; they are marked (the reason shows when "
                             "the mouse rests on a row).")
                  .arg(result.rows.size())};
    lines << result.unmappedCodes;
    lblMappingCheck_->setText(lines.join(QLatin1Char('\n')));
}

MappingGrid* MappingView::BuildGrid(const char* name, TextTable& table, TextTableModel*& model) {
    auto* grid = new MappingGrid(this);
    grid->setObjectName(QString::fromLatin1(name));
    model = new CheckedTableModel(table, grid);
    grid->setModel(model);
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnWidth(
            column, std::max(column == 0 ? 110 : 160, grid->horizontalHeader()->sectionSizeHint(column)));
    // The grid's current row is the table's current row while the table browses.
    auto follow = [grid, model] {
        const int row = model->CurrentGridRow();
        if (row >= 0 && row != grid->currentIndex().row())
            grid->setCurrentIndex(model->index(row, std::max(grid->currentIndex().column(), 0)));
    };
    connect(model, &QAbstractItemModel::modelReset, grid, follow);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [model](const QModelIndex& current) {
                if (model->Table().State() == TableState::Browse) model->Table().SetCurrentRow(current.row());
            });
    grid->lockedRow = [model] { return model->Table().EditRow(); };
    grid->rowChosen = [model](int row) {
        TextTable& t = model->Table();
        if (t.State() == TableState::Browse) t.SetCurrentRow(row);
        // A pick fills the row in edit only.
        return t.State() == TableState::Browse || row == model->CurrentGridRow();
    };
    return grid;
}

void MappingView::SetPick(MappingGrid* grid, const QString& column, void (MappingPickLists::*pick)()) {
    const auto* model = static_cast<TextTableModel*>(grid->model());
    MappingPickLists* picks = &picks_;
    grid->SetPickList(model->Table().ColumnIndex(column),
                      [this, picks, pick] { guarded([picks, pick] { (picks->*pick)(); }); });
}

void MappingView::ShowInnerPage(MappingPage inner) {
    pcMapping_->setCurrentIndex(static_cast<int>(inner));
}

MappingPage MappingView::InnerPage() const {
    return static_cast<MappingPage>(pcMapping_->currentIndex());
}

void MappingView::SetClassColumnVisible(bool visible) {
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
    return accounts_;
}

}  // namespace tarvolaqb
