#pragma once

#include <QDialog>
#include <memory>

#include "settings/ui/LookupData.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tarvolaqb {
class LookupModel;

// The pick-list dialog: any rows as a read-only grid whose visible columns and
// captions come from two comma-separated lists. OK (or a double click) picks
// the current row; Cancel, Esc or closing picks nothing.
class TfrmqryLookup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmqryLookup(QWidget* parent = nullptr);
    ~TfrmqryLookup() override;

    // Attaches the rows and builds the grid's columns (once).
    void SetData(const LookupData& data, const QString& sVisibility, const QString& sCaptions);
    // Puts the grid on the row whose field holds the value (letter case
    // ignored). Without one no row is current and OK is not the default
    // button: Enter must not pick a row the user never chose.
    void SelectValue(const QString& sField, const QString& value);
    // The grid's current row; -1 when there is none.
    int CurrentRow() const;

    QTableView* Grid() const { return grid_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitColumns();

    QTableView* grid_;
    QLabel* footer_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    std::unique_ptr<LookupModel> model_;
    bool hasCurrent_ = true;  // a row is current: OK is the default button
};

// What the user picked: the result field of the chosen row, and that row.
struct LookupChoice {
    QString value;  // empty when the user cancelled or the list was empty
    int row = -1;
};

// Shows the pick list modally and answers the chosen row's result field as
// text. keyFields names the field(s) that identify a row.
// The list opens on the row whose result field holds current, or on no row.
LookupChoice ShowLookupChoice(QWidget* parent, const QString& sCaption, const LookupData& data,
                              const QString& sVisibility, const QString& sCaptions, const QString& sKeyFields,
                              const QString& sResultField, const QString& current = QString());
QString ShowLookup(QWidget* parent, const QString& sCaption, const LookupData& data,
                   const QString& sVisibility, const QString& sCaptions, const QString& sKeyFields,
                   const QString& sResultField, const QString& current = QString());

}  // namespace tarvolaqb
