#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <array>

#include "core/UserInterface.h"

namespace tarvolaqb {

// The rows of the progress grid: one per module of every batch of the run.
// Besides the cells the run writes, each row counts its postings already in
// Reckon and its rejected postings (from the Last Error the run writes for
// each), so the grid can mark a module with rejections and a failed batch,
// and show "Record exists in Reckon" as the harmless note it is.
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

    // The cutover of the run, named where a module posted nothing because of it.
    void SetCutover(const QDate& cutover) { cutover_ = cutover; }
    int RejectedCount(int row) const;
    // The batches of the run in order (those without modules included), and those with a rejection.
    const QStringList& Batches() const { return batches_; }
    QStringList FailedBatches() const;
    // Why a finished module shows no records, or empty.
    QString EmptyModuleReason(int row) const;

    static int InitialWidth(int column);

private:
    struct Row {
        std::array<QVariant, kProgressColumnCount> cells;
        int rejected = 0;
        int existing = 0;
    };
    bool BatchFailed(const QString& batchNo) const;
    QVariant Foreground(const Row& row, ProgressColumn column) const;
    QVariant Display(const Row& row, int index, ProgressColumn column) const;
    QVariant ToolTip(const Row& row, int index, ProgressColumn column) const;

    QList<Row> rows_;
    QStringList batches_;
    QDate cutover_;
};

}  // namespace tarvolaqb
