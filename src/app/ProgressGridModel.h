#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <array>

#include "core/UserInterface.h"
#include "report/RunRecord.h"

namespace tarvolaqb {

// The rows of the progress grid: one per module of every batch of the run.
// Besides the cells the run writes, each row keeps the notes of its recorded
// postings (rejected, or already in Reckon), and each batch its outcome once
// it has ended, so the grid can mark a module with rejections and a batch
// that failed or stayed in Pending, and show "Record exists in Reckon" as
// the harmless note it is.
class ProgressGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Clear();
    void AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions);
    void SetCell(int row, ProgressColumn column, const QVariant& value);
    QVariant Cell(int row, ProgressColumn column) const;
    // A recorded posting of the module on that row.
    void NotePosting(int row, const PostingNote& note);
    // A batch has ended: its rows show its outcome from now on.
    void SetBatchOutcome(const BatchOutcome& outcome);

    // The cutover of the run, named where a module posted nothing because of it.
    void SetCutover(const QDate& cutover) { cutover_ = cutover; }
    int RejectedCount(int row) const;
    // The row's notes, one per distinct message, in the order first met.
    QList<PostingNote> Notes(int row) const;
    // The ended batch's outcome; null while it is under way.
    const BatchOutcome* Outcome(const QString& batchNo) const;
    // Why a finished module shows no records, or empty.
    QString EmptyModuleReason(int row) const;

    static int InitialWidth(int column);

private:
    struct Row {
        std::array<QVariant, kProgressColumnCount> cells;
        // What the row stands for, kept apart from what its cells show.
        QString batchNo;
        QString caption;
        int rejected = 0;
        int existing = 0;
        QList<PostingNote> notes;
    };
    // The batch failed or stayed in Pending (once it has ended; while it
    // runs: a module has a rejection).
    bool BatchMarked(const QString& batchNo) const;
    QString BatchText(const QString& batchNo) const;
    QVariant Foreground(const Row& row, ProgressColumn column) const;
    QVariant CountText(const Row& row) const;
    QVariant Display(const Row& row, int index, ProgressColumn column) const;
    QVariant ToolTip(const Row& row, int index, ProgressColumn column) const;

    QList<Row> rows_;
    QHash<QString, BatchOutcome> outcomes_;
    QDate cutover_;
};

}  // namespace tarvolaqb
