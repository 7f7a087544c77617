#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "report/UndoRecord.h"
#include "store/staging/PostingMemory.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvolaqb {

// "Undo a batch...": the batch files the link remembers, one row each,
// newest first, and for the chosen one what an undo would do (each posting
// deleted, left because it was changed in Reckon, or already gone). Batches
// posted before the link remembered their postings are listed but not
// offered. Undo asks the confirmation; accepted with the chosen batch file
// and its preview once confirmed, a No keeps the dialog open.
class TfrmUndoBatch : public QDialog {
    Q_OBJECT
public:
    using Preview = std::function<UndoRecord(const QString& batchFile)>;
    using Confirm = std::function<bool(const UndoRecord& preview)>;

    TfrmUndoBatch(const QList<RememberedBatch>& batches, Preview preview, Confirm confirm = {},
                  QWidget* parent = nullptr);

    // Chooses the batch's row (as a click on it does) by its file name or,
    // for the first file of that number, its number; false when it is not listed.
    bool ChooseBatch(const QString& batch);
    // The batch file of the chosen row (empty: none chosen).
    QString ChosenFile() const { return chosenFile_; }
    // The preview of the chosen batch (empty batch number: none chosen).
    const UndoRecord& ChosenPreview() const { return preview_; }

    QTableWidget* BatchGrid() const { return grdBatches_; }
    QTableWidget* PreviewGrid() const { return grdPreview_; }
    QLabel* PreviewSummary() const { return lblPreview_; }
    QPushButton* UndoButton() const { return btnUndo_; }

private:
    void BatchChosen(int row);
    void ShowPreview();

    QList<RememberedBatch> batches_;
    Preview previewOf_;
    Confirm confirm_;
    UndoRecord preview_;
    QString chosenFile_;
    QTableWidget* grdBatches_;
    QLabel* lblPreview_;
    QTableWidget* grdPreview_;
    QPushButton* btnUndo_;
};

}  // namespace tarvolaqb
