#pragma once

#include <QWidget>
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
    MappingPage InnerPage() const;
    // The Account Class column shows only when classes are posted.
    void SetClassColumnVisible(bool visible);
    MappingGrid* Grid(MappingPage inner) const;

    // Reports an inner page change (pcMappingChange).
    std::function<void(MappingPage)> innerPageChanged;
    // Runs a step and shows what it raised (the pick lists' errors).
    std::function<void(const std::function<void()>&)> guarded;

    // "Check against Reckon": what the check found, marked on the grids and
    // summed up (with the lookup codes that have no row) under them.
    std::function<MappingCheckResult()> checkAgainstReckon;
    void ShowCheck(const MappingCheckResult& result);
    QPushButton* CheckButton() const { return btnCheckMappings_; }
    QLabel* CheckSummary() const { return lblMappingCheck_; }

private:
    MappingGrid* BuildGrid(const char* name, TextTable& table, TextTableModel*& model);
    void SetPick(MappingGrid* grid, const QString& column, void (MappingPickLists::*pick)());

    CodeMappings& mappings_;
    MappingPickLists& picks_;
    QTabWidget* pcMapping_ = nullptr;
    MappingGrid* accounts_ = nullptr;
    MappingGrid* taxCodes_ = nullptr;
    MappingGrid* terms_ = nullptr;
    QPushButton* btnCheckMappings_ = nullptr;
    QLabel* lblMappingCheck_ = nullptr;
};

}  // namespace tarvolaqb
