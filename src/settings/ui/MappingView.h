#pragma once

#include <QWidget>
#include <functional>

#include "settings/PageRules.h"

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

private:
    MappingGrid* BuildGrid(const char* name, TextTable& table, TextTableModel*& model);
    void SetPick(MappingGrid* grid, const QString& column, void (MappingPickLists::*pick)());

    CodeMappings& mappings_;
    MappingPickLists& picks_;
    QTabWidget* pcMapping_ = nullptr;
    MappingGrid* accounts_ = nullptr;
    MappingGrid* taxCodes_ = nullptr;
    MappingGrid* terms_ = nullptr;
};

}  // namespace tarvolaqb
