#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <vector>

namespace tarvolaqb {

// Column types of a cached table stream's column definitions (field type
// numbers, not memory-table type codes).
enum class CachedFieldType : quint8 {
    String = 1,
    Smallint = 2,
    Integer = 3,
    Boolean = 5,
    Float = 6,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    Bytes = 12,
    Blob = 15,
    Memo = 16,
    WideString = 24,
    Largeint = 25,
    Guid = 35,
    WideMemo = 39,
};
// "String", "Smallint", ...; "Unknown" for a number not listed above.
QString CachedFieldTypeName(int type);

// SQL types of a field descriptor, nullable bit cleared.
namespace SqlType {
constexpr int Varchar = 448, Char = 452, Double = 480, Float = 482, Integer = 496, Smallint = 500,
              Timestamp = 510, Blob = 520, Array = 540, Time = 560, Date = 570, Bigint = 580;
}

struct CachedFieldDescriptor {
    int sqlType = 0;
    int scale = 0;
    bool nullable = false;
    int dataSize = 0;
    qint32 dataOffset = 0;  // in the writer's row; minus 5 in a block record
    bool rowIdentifier = false;
    bool separateString = false;
    qint32 stringIndex = -1;
    int textKind = 0;
    int subType = 0;
    QString relationName;
    QString fieldName;
    QString tableAlias;
};

struct CachedColumn {
    QString name;
    int type = 0;  // a CachedFieldType number
    qint32 size = 0;
    int descriptor = 0;  // index into Descriptors() (field number - 1)
};

// One decoded value. Text is Windows-1252 bytes with trailing blanks removed,
// viewing the stream's own bytes: it stays valid while its table lives.
struct CachedValue {
    enum class Kind { Null, Text, Integer, Double, Date, Time, Timestamp, Identifier };
    Kind kind = Kind::Null;
    QByteArrayView text;
    qint64 integer = 0;  // Integer: unscaled; Date: day number; Time: ms
    int scale = 0;       // Integer: the value is integer × 10^scale
    double number = 0;   // Double; Timestamp: day × 86 400 000 + ms

    bool IsNull() const { return kind == Kind::Null || kind == Kind::Identifier; }
    QString Text() const;
    // Text as QString, integers as qint64 (scaled ones as double), Date as
    // QDate, Time as QTime, Timestamp as QDateTime; null and identifiers
    // as an invalid QVariant.
    QVariant ToVariant() const;
};

// The rows of one ERP table as carried in a batch file: a cached table
// stream (version 7; later versions are read as 7), checked and indexed by
// Read, decoded value by value on request.
class CachedTable {
public:
    // Throws LinkError with the stream's error text; `loaderName` opens the
    // text of a column check that fails.
    static CachedTable Read(const QByteArray& stream, const QString& loaderName);

    const std::vector<CachedColumn>& Columns() const { return columns_; }
    const std::vector<CachedFieldDescriptor>& Descriptors() const { return descriptors_; }
    int ColumnIndex(const QString& name) const;  // without regard to case; -1 when none
    int RowCount() const { return static_cast<int>(rows_.size()); }
    CachedValue Value(int row, int column) const;

private:
    friend class CachedTableParser;
    QByteArray stream_;
    std::vector<CachedColumn> columns_;
    std::vector<CachedFieldDescriptor> descriptors_;
    qsizetype blocksStart_ = 0;
    qint64 blockSize_ = 0;
    qint64 rowsPerBlock_ = 1;
    qint64 recordSize_ = 0;
    qint64 cachedRows_ = 0;
    std::vector<qint32> rows_;  // cache position of each visible row
    struct Slice {
        qint32 offset = 0;
        qint32 size = 0;
    };
    std::vector<Slice> strings_;  // string index × cached rows + position
};

}  // namespace tarvolaqb
