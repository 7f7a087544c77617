/*
 * Backs the progress grid as a flat Qt table model. AddBatchRows appends one row per module
 * caption of a batch, and SetCell and NotePosting fill those rows as the run works.
 * SetBatchOutcome stores each ended batch's outcome, keyed by batch number. data() derives every
 * role from this state: the Complete column's check state, display text, tool tips, text colour
 * and the background of marked batches. A batch is marked by its stored outcome once there is one,
 * and until then by any of its rows having a rejection. Clear drops rows and outcomes together,
 * and the cutover only feeds the empty-module explanation.
 */
#include "app/ProgressGridModel.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <algorithm>

#include "engine/PreflightStep.h"

namespace tarvolaqb {
namespace {

// The header caption and the initial width of one column.
struct ColumnInfo {
    const char* caption;
    int width;
};

// Entries must stay in the order of ProgressColumn's values, because headerData and InitialWidth
// index this array by column number.
constexpr std::array<ColumnInfo, kProgressColumnCount> kColumns = {{
    {"Module", 132},
    {"Progress", 153},
    {"Records Processed", 105},
    {"Error Count", 63},
    {"Processed", 61},
    {"Batch No", 57},
    {"Error List", 176},
}};

// "1 posting", "2 postings": every count names its unit.
QString Counted(int count, const char* one, const char* many) {
    // Counted(1, "posting rejected", "postings rejected") gives "1 posting rejected". Zero takes
    // the plural, as in "0 postings rejected".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// kRejectedText marks rejections and marked batch numbers, and kHarmlessText marks
// already-in-Reckon counts and plain error lists. The two backgrounds tell a batch left in Pending
// from any other marked batch.
const QColor kRejectedText(176, 0, 32);
const QColor kHarmlessText(96, 96, 96);
const QColor kFailedBatchBackground(253, 231, 233);
const QColor kPendingBatchBackground(255, 243, 205);

}  // namespace

int ProgressGridModel::rowCount(const QModelIndex& parent) const {
    // The model is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : rows_.size();
}

int ProgressGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kProgressColumnCount;
}

QVariant ProgressGridModel::data(const QModelIndex& index, int role) const {
    // An index past the rows answers no data for any role.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    const auto column = static_cast<ProgressColumn>(index.column());
    // The batch number is taken from the cell here and is used only for the background.
    const QString batchNo = row.cells[static_cast<int>(ProgressColumn::BatchNo)].toString();
    switch (role) {
        case Qt::CheckStateRole:
            // Only the Complete column carries a check state; its cell holds whether the module
            // finished.
            if (column != ProgressColumn::Complete) return {};
            // A module with rejections is done, but not cleanly: no plain tick.
            if (!row.cells[index.column()].toBool()) return Qt::Unchecked;
            return row.rejected > 0 ? Qt::PartiallyChecked : Qt::Checked;
        case Qt::DisplayRole:
            return Display(row, index.row(), column);
        case Qt::ToolTipRole:
            return ToolTip(row, index.row(), column);
        case Qt::ForegroundRole:
            return Foreground(row, column);
        case Qt::BackgroundRole: {
            if (!BatchMarked(batchNo)) return {};
            const BatchOutcome* outcome = Outcome(batchNo);
            // A stored LeftInPending outcome gets the pending colour. Every other marked case gets
            // the failed colour, including a batch still under way whose rows have a rejection.
            return QBrush(outcome && outcome->status == BatchStatus::LeftInPending ? kPendingBatchBackground
                                                                                   : kFailedBatchBackground);
        }
        default:
            return {};
    }
}

QVariant ProgressGridModel::Display(const Row& row, int index, ProgressColumn column) const {
    const QVariant& value = row.cells[static_cast<int>(column)];
    switch (column) {
        // Complete shows only its check, no text.
        case ProgressColumn::Complete:
            return {};
        case ProgressColumn::ErrorList: {
            const QString reason = EmptyModuleReason(index);
            if (!reason.isEmpty()) return reason;
            // Trimming comes before folding, so "a\nb\n" becomes "a; b" with no trailing
            // separator.
            return value.toString().trimmed().replace(QLatin1Char('\n'), QLatin1String("; "));
        }
        default:
            return value;
    }
}

// The marks of the grid in words, and the whole Error List.
QVariant ProgressGridModel::ToolTip(const Row& row, int index, ProgressColumn column) const {
    const QVariant& value = row.cells[static_cast<int>(column)];
    switch (column) {
        case ProgressColumn::Complete:
            if (row.rejected > 0) return Counted(row.rejected, "posting rejected", "postings rejected");
            return {};
        case ProgressColumn::RecordsProcessed:
            if (!value.isValid()) return {};
            // An unset cell has no tip, while 3 gives "3 rows of the batch processed".
            return Counted(value.toInt(), "row of the batch processed", "rows of the batch processed");
        case ProgressColumn::ErrorCount:
            return CountText(row);
        case ProgressColumn::BatchNo:
            // A marked batch number tips its status, such as "Batch No 12 has rejections" while no
            // outcome is stored yet.
            if (BatchMarked(value.toString())) return BatchText(value.toString());
            return value;
        case ProgressColumn::ErrorList:
            if (const QString reason = EmptyModuleReason(index); !reason.isEmpty()) return reason;
            // The tip keeps the line breaks that the cell folds into "; ".
            return value.toString().trimmed();
        default:
            return value;
    }
}

// Error Count counts findings on the pre-flight row and postings on a
// module's row; its tip names which.
QVariant ProgressGridModel::CountText(const Row& row) const {
    const QVariant& value = row.cells[static_cast<int>(ProgressColumn::ErrorCount)];
    if (!value.isValid()) return {};
    // The pre-flight row is recognised only by its caption.
    if (row.cells[static_cast<int>(ProgressColumn::TableName)].toString() ==
        PreflightMessages::kProgressCaption)
        return Counted(value.toInt(), "pre-flight problem", "pre-flight problems");
    QStringList parts;
    if (row.rejected > 0) parts.append(Counted(row.rejected, "posting rejected", "postings rejected"));
    if (row.existing > 0)
        parts.append(Counted(row.existing, "posting already in Reckon", "postings already in Reckon"));
    // This joins to something like "2 postings rejected, 1 posting already in Reckon". With
    // neither count the tip is an empty string.
    return parts.join(QStringLiteral(", "));
}

QVariant ProgressGridModel::Foreground(const Row& row, ProgressColumn column) const {
    switch (column) {
        case ProgressColumn::ErrorCount:
        case ProgressColumn::ErrorList:
        case ProgressColumn::Complete:
            if (row.rejected > 0) return QBrush(kRejectedText);
            // Rejections win and colour all three columns. Without them, existing postings use the
            // muted colour, and Error List always does.
            if (row.existing > 0 || column == ProgressColumn::ErrorList) return QBrush(kHarmlessText);
            return {};
        case ProgressColumn::BatchNo:
            // A batch number is coloured only while its batch is marked.
            if (BatchMarked(row.cells[static_cast<int>(column)].toString())) return QBrush(kRejectedText);
            return {};
        default:
            return {};
    }
}

QVariant ProgressGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers have text; vertical headers and other roles answer nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kProgressColumnCount)
        return {};
    return QString::fromLatin1(kColumns[section].caption);
}

int ProgressGridModel::InitialWidth(int column) {
    // at() throws std::out_of_range for a bad column, whereas headerData checks the range itself.
    return kColumns.at(column).width;
}

void ProgressGridModel::Clear() {
    // Rows and outcomes are reset together, so a new run's batch numbers never pick up marks from
    // an earlier run.
    beginResetModel();
    rows_.clear();
    outcomes_.clear();
    endResetModel();
}

void ProgressGridModel::AddBatchRows(const QString& batchNo, const QStringList& moduleCaptions) {
    // An empty caption list returns early; otherwise beginInsertRows would get a last row before
    // its first.
    if (moduleCaptions.isEmpty()) return;
    // With 4 rows present and 3 captions, rows 4 to 6 are announced.
    beginInsertRows({}, rows_.size(), rows_.size() + moduleCaptions.size() - 1);
    for (const QString& caption : moduleCaptions) {
        Row row;
        row.cells[static_cast<int>(ProgressColumn::TableName)] = caption;
        row.cells[static_cast<int>(ProgressColumn::BatchNo)] = batchNo;
        // The Row fields keep the batch and caption even if SetCell later overwrites those cells.
        row.batchNo = batchNo;
        row.caption = caption;
        rows_.append(row);
    }
    endInsertRows();
}

void ProgressGridModel::SetCell(int row, ProgressColumn column, const QVariant& value) {
    // Out-of-range rows are ignored.
    if (row < 0 || row >= rows_.size()) return;
    rows_[row].cells[static_cast<int>(column)] = value;
    // The whole row is refreshed because one cell can change another column: setting Error Count
    // removes the empty-module reason from Error List.
    Q_EMIT dataChanged(index(row, 0), index(row, kProgressColumnCount - 1));
}

// A rejection marks its module and every row of its batch.
void ProgressGridModel::NotePosting(int row, const PostingNote& note) {
    if (row < 0 || row >= rows_.size()) return;
    Row& target = rows_[row];
    // Every posting is counted, even when its message repeats. Only the notes are deduplicated, by
    // case-insensitive message, and the first one is kept.
    ++(note.rejected ? target.rejected : target.existing);
    const bool known =
        std::any_of(target.notes.cbegin(), target.notes.cend(), [&note](const PostingNote& seen) {
            return seen.message.compare(note.message, Qt::CaseInsensitive) == 0;
        });
    if (!known) target.notes.append(note);
    // The whole grid is refreshed because a first rejection marks its batch, which changes the
    // Batch No colour and background of every row of that batch.
    Q_EMIT dataChanged(index(0, 0), index(rows_.size() - 1, kProgressColumnCount - 1));
}

void ProgressGridModel::SetBatchOutcome(const BatchOutcome& outcome) {
    // A second outcome for the same batch number replaces the first.
    outcomes_.insert(outcome.batchNumber, outcome);
    // The guard keeps index(-1, ...) out of the signal when the grid is empty.
    if (!rows_.isEmpty()) Q_EMIT dataChanged(index(0, 0), index(rows_.size() - 1, kProgressColumnCount - 1));
}

const BatchOutcome* ProgressGridModel::Outcome(const QString& batchNo) const {
    const auto found = outcomes_.constFind(batchNo);
    // The pointer points into the hash and is only good until outcomes_ changes through insert or
    // Clear.
    return found == outcomes_.cend() ? nullptr : &*found;
}

QList<PostingNote> ProgressGridModel::Notes(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].notes : QList<PostingNote>();
}

QVariant ProgressGridModel::Cell(int row, ProgressColumn column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_[row].cells[static_cast<int>(column)];
}

int ProgressGridModel::RejectedCount(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].rejected : 0;
}

bool ProgressGridModel::BatchMarked(const QString& batchNo) const {
    // A stored outcome decides alone, so a Succeeded batch is unmarked even when its rows have
    // rejections.
    if (const BatchOutcome* outcome = Outcome(batchNo)) return outcome->status != BatchStatus::Succeeded;
    for (const Row& row : rows_)
        if (row.rejected > 0 && row.batchNo == batchNo) return true;
    return false;
}

QString ProgressGridModel::BatchText(const QString& batchNo) const {
    const BatchOutcome* outcome = Outcome(batchNo);
    // With no stored outcome the text falls back to "has rejections", the only other reason for a
    // mark.
    return QStringLiteral("Batch No %1 %2")
        .arg(batchNo, outcome ? outcome->StatusText() : QStringLiteral("has rejections"));
}

QString ProgressGridModel::EmptyModuleReason(int row) const {
    if (row < 0 || row >= rows_.size()) return {};
    const Row& r = rows_[row];
    // The pre-flight row lists findings, never records.
    if (r.cells[static_cast<int>(ProgressColumn::ErrorCount)].isValid()) return {};
    // The batch's outcome says what became of the module once the batch has ended.
    const BatchOutcome* outcome = Outcome(r.batchNo);
    // There is no reason while the batch is under way or when no cutover was set.
    if (!outcome || !cutover_.isValid()) return {};
    const auto module = std::find_if(outcome->modules.cbegin(), outcome->modules.cend(),
                                     [&r](const ModuleOutcome& m) { return m.caption == r.caption; });
    if (module == outcome->modules.cend() || module->beforeCutover == 0) return {};
    // The reason appears only when nothing was posted, modified, found already there or rejected.
    // For example, beforeCutover 5 with all else 0 shows it, but one rejection hides it.
    if (module->posted + module->modified + module->alreadyThere + module->rejected > 0) return {};
    return tr("Nothing to post: every record is dated before the cutover (%1)")
        .arg(QLocale().toString(cutover_, QLocale::ShortFormat));
}

}  // namespace tarvolaqb
