/*
 * Reads a per-object column definition file and uses it to turn query responses into typed rows
 * for QBDataSet. Parse checks each line that is neither blank nor a comment as five words and
 * builds one TransformColumn per line, in file order. Fields lists the column definitions, and
 * Rows walks each Ret element, following each column's element path and converting its text with
 * Convert. Both walk columns_ in the same order, so each row's values line up with Fields by
 * position.
 */
#include "gateway/Transformation.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "core/LinkError.h"
#include "gateway/ProgramFolder.h"
#include "gateway/QbxmlDocument.h"

namespace tarvolaqb {

namespace {

std::optional<FieldType> TypeFromName(const QString& name) {
    // Type names match in any letter case: "Float" and "FLOAT" both give FieldType::Float.
    static const QList<std::pair<QString, FieldType>> kTypes = {
        {QStringLiteral("string"), FieldType::String}, {QStringLiteral("integer"), FieldType::Integer},
        {QStringLiteral("float"), FieldType::Float},   {QStringLiteral("boolean"), FieldType::Boolean},
        {QStringLiteral("date"), FieldType::Date},
    };
    for (const auto& [typeName, type] : kTypes)
        if (typeName.compare(name, Qt::CaseInsensitive) == 0) return type;
    return std::nullopt;
}

QVariant Convert(const QString& text, const FieldDef& field) {
    // Empty text, including the text of a missing element, gives a null value for every type.
    if (text.isEmpty()) return {};
    bool ok = false;
    switch (field.type) {
        case FieldType::String:
            // Text is cut to the column width: width 3 turns "Acme" into "Acm", and width 0 leaves
            // empty text.
            return text.left(field.size);
        case FieldType::Integer: {
            // Text that is not a whole number, such as "12.5", gives null rather than zero.
            const qlonglong value = text.toLongLong(&ok);
            return ok ? QVariant(value) : QVariant();
        }
        case FieldType::Float: {
            const double value = text.toDouble(&ok);
            return ok ? QVariant(value) : QVariant();
        }
        case FieldType::Boolean:
            // Only "true", in any letter case, is true; "1", "yes" or any other nonempty text is
            // false.
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        case FieldType::Date: {
            // Only the first ten characters, the yyyy-MM-dd part of a date-time text, are read; an
            // invalid date gives null.
            const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
            return date.isValid() ? QVariant(date) : QVariant();
        }
    }
    return {};
}

}  // namespace

std::optional<Transformation> Transformation::ForObject(const QString& programFolder, const QString& object) {
    const QString path = ProgramFile(programFolder, object + QStringLiteral(".xtr"));
    QFile file(path);
    // A missing file is not an error; the caller gets nullopt.
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw LinkError(QStringLiteral("Cannot read the transformation file %1").arg(path));
    return Parse(object, QString::fromUtf8(file.readAll()), path);
}

Transformation Transformation::Parse(const QString& object, const QString& text, const QString& fileName) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    Transformation transformation;
    transformation.object_ = object;
    // Every line break style splits lines. The line number counts from 1 over all lines, blank and
    // comment lines included, so error messages point at the file's own line.
    const QStringList lines = text.split(lineBreak);
    for (int number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList words = line.split(blanks);
        // The message names the file path when one is given, else object + ".xtr".
        const auto fail = [&](const QString& why) {
            return LinkError(QStringLiteral("Transformation file %1, line %2: %3")
                                 .arg(fileName.isEmpty() ? object + QStringLiteral(".xtr") : fileName)
                                 .arg(number)
                                 .arg(why));
        };
        // Any run of blanks separates words, and the first word must be exactly the lowercase
        // "column"; "column Name string 41 Name" has the five words needed.
        if (words.size() != 5 || words[0] != QLatin1String("column"))
            throw fail(QStringLiteral("expected \"column NAME TYPE WIDTH PATH\""));
        const std::optional<FieldType> type = TypeFromName(words[2]);
        if (!type) throw fail(QStringLiteral("unknown type \"%1\"").arg(words[2]));
        bool ok = false;
        const int width = words[3].toInt(&ok);
        // The width must parse as a non-negative integer, so "-1" or "wide" is rejected.
        if (!ok || width < 0) throw fail(QStringLiteral("width \"%1\" is not a whole number").arg(words[3]));
        const QStringList path = words[4].split(QLatin1Char('/'));
        // "VendorRef//FullName", or a path with a leading or trailing "/", splits into an empty
        // step and is refused.
        if (path.contains(QString()))
            throw fail(QStringLiteral("path \"%1\" has an empty step").arg(words[4]));
        // The width is kept only for strings; other types store 0, whatever the file says.
        transformation.columns_.append({{words[1], *type, *type == FieldType::String ? width : 0}, path});
    }
    return transformation;
}

QList<FieldDef> Transformation::Fields() const {
    QList<FieldDef> fields;
    for (const TransformColumn& column : columns_) fields.append(column.field);
    return fields;
}

QList<QBDataSet::Row> Transformation::Rows(const pugi::xml_node& responseRoot) const {
    const QByteArray queryRs = (object_ + QStringLiteral("QueryRs")).toUtf8();
    const QByteArray ret = (object_ + QStringLiteral("Ret")).toUtf8();
    // A missing QBXMLMsgsRs or query element gives null nodes, and the loop below then finds no
    // Ret element and returns no rows.
    const pugi::xml_node query = responseRoot.child("QBXMLMsgsRs").child(queryRs.constData());
    QList<QBDataSet::Row> rows;
    for (pugi::xml_node element = query.child(ret.constData()); element;
         element = element.next_sibling(ret.constData())) {
        QBDataSet::Row row;
        for (const TransformColumn& column : columns_) {
            pugi::xml_node node = element;
            // A missing step leaves a null node, whose empty text converts to a null value instead
            // of failing.
            for (const QString& step : column.path) node = node.child(step.toUtf8().constData());
            row.append(Convert(NodeText(node), column.field));
        }
        rows.append(row);
    }
    return rows;
}

}  // namespace tarvolaqb
