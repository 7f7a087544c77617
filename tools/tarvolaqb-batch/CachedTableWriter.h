#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace tarvolaqb {

// One column of a table to be written as a cached table stream.
struct WriterColumn {
    QString name;
    int sqlType = 448;  // a SqlType value
    int length = 0;     // bytes of a VARCHAR or CHAR value
    int scale = 0;      // 0 or negative: the stored integer is value × 10^-scale
    int subType = 0;    // of a BLOB: 1 for text
    bool nullable = true;
    bool separate = false;  // text kept in the string section
    int fieldType = 0;      // a CachedFieldType number; 0 picks the usual one
};

// A table as an ERP export would cache it. Row values are QVariants in column
// order: text as QString; numbers as qint64, double or decimal text (scaled
// columns take the decimal value, 123.45, and store 12345 for scale -2);
// dates as QDate, times as QTime, timestamps as QDateTime; a null QVariant
// is null; any non-null value of a BLOB or ARRAY column writes an identifier.
struct WriterTable {
    std::vector<WriterColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    std::vector<std::vector<QVariant>> deletedRows;  // cached with status 3, never delivered
    QString relation;
    int version = 7;
    int rowsPerBlock = 64;
    int blockSlack = 0;   // unused bytes at the end of every block
    bool rowMap = false;  // rows cached in reverse order and put right by a row map
};

// The stream bytes, laid out as the reader expects them. Throws LinkError for
// a value its column cannot hold.
QByteArray WriteCachedTable(const WriterTable& table);

// The usual field type number of a column, and its width in the column check.
int FieldTypeOf(const WriterColumn& column);
qint32 CheckWidthOf(const WriterColumn& column);

// A decimal text or number as an integer of the given scale, exactly
// ("123.45" with scale -2 gives 12345). Throws LinkError when it is not a
// number or does not fit.
qint64 ScaledInteger(const QVariant& value, int scale);

}  // namespace tarvolaqb
