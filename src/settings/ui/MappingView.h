#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "settings/MappingCheck.h"
#include "settings/PageRules.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace tarvolaqb {
class CodeMappings;
class MappingGrid;
class MappingPickLists;
class TextTable;
class TextTableModel;

// The Mapping page: the Accounts, Tax Codes and Terms grids over the three
// mapping tables, with their pick lists. Typing into the code columns is
// allowed only in full-debug mode; the reference-only columns never take focus.
class MappingView : public QWidget {
    Q_OBJECT
public:
    MappingView(CodeMappings& mappings, MappingPickLists& picks, bool bFullDebug, QWidget* parent = nullptr);

    void ShowInnerPage(MappingPage inner);
    // Shows the tab and puts its grid on the row that maps the ERP code
    // (letter case ignored); the grid stays where it was when none does.
    void ShowCode(MappingPage inner, const QString& code);
    MappingPage InnerPage() const;
    // The Account Class column shows only when classes are posted.
    void SetClassColumnVisible(bool visible);
    MappingGrid* Grid(MappingPage inner) const;

    // Reports an inner page change (pcMappingChange).
    std::function<void(MappingPage)> innerPageChanged;
    // Runs a step and shows what it raised (the pick lists' errors).
    std::function<void(const std::function<void()>&)> guarded;

    // "Check against Reckon": what the check found, marked on the grids and
    // on the tabs whose rows need attention, and summed up for the tab in
    // front (with its lookup codes that have no row). A mark goes once its
    // row is changed and saved.
    std::function<MappingCheckResult()> checkAgainstReckon;
    void ShowCheck(const MappingCheckResult& result);
    // Whether a tab carries the marker of rows that need attention.
    bool TabNeedsAttention(MappingPage inner) const;
    QPushButton* CheckButton() const { return btnCheckMappings_; }
    QLabel* CheckSummary() const { return lblMappingCheck_; }

private:
    MappingGrid* BuildGrid(const char* name, TextTable& table, TextTableModel*& model);
    void SetPick(MappingGrid* grid, const QString& column, void (MappingPickLists::*pick)());
    // The attention a page's rows and lookup codes need, as sentences; empty when none.
    QStringList AttentionLines(MappingPage inner) const;
    void ShowCheckMarks();

    CodeMappings& mappings_;
    MappingPickLists& picks_;
    QTabWidget* pcMapping_ = nullptr;
    MappingGrid* accounts_ = nullptr;
    MappingGrid* taxCodes_ = nullptr;
    MappingGrid* terms_ = nullptr;
    QPushButton* btnCheckMappings_ = nullptr;
    QLabel* lblMappingCheck_ = nullptr;
    bool checked_ = false;                  // "Check against Reckon" has run
    std::array<bool, 3> needsAttention_{};  // per inner page
    QList<MappingNote> notes_;              // what the last check could not put on a row
};

}  // namespace tarvolaqb
