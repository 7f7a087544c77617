#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "store/MemFieldType.h"

namespace tarvolaqb {

struct MemColumn {
    QString name;
    MemFieldType type = MemFieldType::String;
    int size = 0;  // declared size in characters of a text column
};

// A value as it is stored and written to a file: String and Guid as
// Windows-1252 bytes, WideString as UTF-16LE, fixed types as their
// little-endian bytes, blobs as raw bytes; std::nullopt is null.
using MemValue = std::optional<QByteArray>;

// The in-memory table behind every file the link exchanges: named typed
// columns, records with a per-value null, a hidden RecId per record and a
// current record with the usual append/edit/post/cancel/delete cycle.
//
// Columns are found by name without regard to letter case; an unknown name
// throws LinkError. Field reads and writes act on the current record (on the
// edit buffer while appending or editing); writes need Append or Edit first.
// The current record is the one last posted, or the first after a load; other
// records are read by row (ValueAt, RawAt).
class MemTable {
public:
    enum class State { Browse, Edit, Insert };

    MemTable() = default;
    explicit MemTable(const std::vector<MemColumn>& columns);

    // Columns. A text column declared with size 0 gets 20 characters; a Guid
    // always has 38. A column added to a table with records is null in them.
    void AddColumn(const QString& name, MemFieldType type, int size = 0);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const MemColumn& Column(int index) const { return columns_.at(index); }
    const std::vector<MemColumn>& Columns() const { return columns_; }
    int ColumnIndex(const QString& name) const;  // -1 when there is none
    int ColumnIndexOrThrow(const QString& name) const;

    // Open and closed. A new table is open; Close empties it.
    bool IsOpen() const { return open_; }
    void Open();
    void Close();
    void Clear();

    int RecordCount() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }

    // Editing.
    State EditState() const { return state_; }
    void Append();
    void Edit();  // on an empty table this appends
    void Post();
    void Cancel();
    void Delete();

    // The current record (the edit buffer while editing).
    int RecId() const;
    bool IsNull(const QString& column) const { return Raw(ColumnIndexOrThrow(column)) == std::nullopt; }
    QVariant Value(const QString& column) const { return Value(ColumnIndexOrThrow(column)); }
    QVariant Value(int column) const;
    QString AsString(const QString& column) const;
    qint64 AsInteger(const QString& column) const { return Value(column).toLongLong(); }
    double AsFloat(const QString& column) const { return Value(column).toDouble(); }
    bool AsBoolean(const QString& column) const { return Value(column).toBool(); }
    QDate AsDate(const QString& column) const;
    QDateTime AsDateTime(const QString& column) const;
    QByteArray AsBytes(const QString& column) const;
    const MemValue& Raw(int column) const;

    void SetValue(const QString& column, const QVariant& value) {
        SetValue(ColumnIndexOrThrow(column), value);
    }
    void SetValue(int column, const QVariant& value);
    void SetNull(const QString& column) { SetRaw(ColumnIndexOrThrow(column), std::nullopt); }
    void SetBytes(const QString& column, const QByteArray& bytes);
    void SetRaw(int column, MemValue value);

    // Any record, without moving the cursor.
    QVariant ValueAt(int row, int column) const;
    const MemValue& RawAt(int row, int column) const { return records_.at(row).values.at(column); }
    int RecIdAt(int row) const { return records_.at(row).recId; }

    // The index of the first record whose value in the column equals the
    // given one (text compared with the given case sensitivity), or -1.
    int FindRecord(const QString& column, const QVariant& value,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // The file layout: header, column descriptors, then the records. Saving
    // posts pending edits first and always writes version 1.91; loading
    // replaces every record and keeps the column list. Saving or loading a
    // file throws LinkError with the file system's message.
    void SaveToStream(QIODevice& stream);
    QByteArray SaveToBytes();
    void SaveToBinaryFile(const QString& path);
    void LoadFromStream(QIODevice& stream);
    void LoadFromBytes(const QByteArray& bytes);
    void LoadFromBinaryFile(const QString& path);

private:
    struct Record {
        int recId = 0;
        std::vector<MemValue> values;
    };

    Record& EditableRecord(int column);
    void AppendLoaded(std::vector<MemValue> values);

    std::vector<MemColumn> columns_;
    std::vector<Record> records_;
    Record buffer_;
    State state_ = State::Browse;
    int current_ = -1;
    bool open_ = true;
    int nextRecId_ = 1;

    friend class MemTableLoader;
};

}  // namespace tarvolaqb
