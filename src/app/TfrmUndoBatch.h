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

// "Undo a batch...": the batches the link remembers, newest first, and for
// the chosen one what an undo would do (each posting deleted, left because
// it was changed in Reckon, or already gone). Batches posted before the link
// remembered their postings are listed but not offered. Accepted with the
// chosen batch and its preview; the caller confirms and undoes.
class TfrmUndoBatch : public QDialog {
    Q_OBJECT
public:
    using Preview = std::function<UndoRecord(const QString& batchNumber)>;

    TfrmUndoBatch(const QList<RememberedBatch>& batches, Preview preview, QWidget* parent = nullptr);

    // Chooses the batch's row (as a click on it does); false when it is not listed.
    bool ChooseBatch(const QString& batchNumber);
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
    UndoRecord preview_;
    QTableWidget* grdBatches_;
    QLabel* lblPreview_;
    QTableWidget* grdPreview_;
    QPushButton* btnUndo_;
};

}  // namespace tarvolaqb
