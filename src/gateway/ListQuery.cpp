/*
 * Runs a list query through the channel and loads the response into the dataset through the
 * object's transformation. It then writes or checks a per-object file of column names and sizes.
 * RunQuery must come first: SaveFieldDefs and VerifyFieldDefs read the dataset's fields, and
 * QBDataSet throws while closed. The dataset stays closed when no transformation exists.
 */
#include "gateway/ListQuery.h"

#include <QFile>
#include <QRegularExpression>

#include "core/LinkError.h"
#include "core/LogFile.h"
#include "gateway/ProgramFolder.h"
#include "gateway/Transformation.h"

namespace tarvolaqb {

void ListQuery::RunQuery(const QString& object, const QString& filterLines) {
    // Closing first means a missing transformation leaves no rows from an earlier query behind.
    qbDataSet_.Close();
    channel_.BuildQueryRequest(object, filterLines);
    QString message;
    QString noValue;
    const bool sent =
        channel_.SendRequest(object, QStringLiteral("Query"), channel_.XMLDoc().Text(), message, noValue);
    // A failed send is shown only in full debug. The method carries on and still opens the
    // dataset.
    if (!sent && channel_.Mode().fullDebug) channel_.Ui().Inform(message);

    const std::optional<Transformation> transformation = Transformation::ForObject(programFolder_, object);
    if (!transformation) {
        channel_.Ui().ShowNoTransformationFile();
        return;
    }
    // The response document still holds an earlier answer when this request
    // never reached the processor; those rows are not this query's.
    const pugi::xml_node source =
        channel_.LastRequestReachedProcessor() ? channel_.XMLResponse().Root() : pugi::xml_node();
    qbDataSet_.Open(transformation->Fields(), transformation->Rows(source));
}

QString ListQuery::FieldDefsPath(const QString& object) const {
    return ProgramFile(programFolder_, object + QStringLiteral(".txt"));
}

void ListQuery::SaveFieldDefs(const QString& object) const {
    const QString path = FieldDefsPath(object);
    // An existing file is never overwritten, so the first saved columns remain the reference for
    // VerifyFieldDefs.
    if (QFile::exists(path)) return;
    QStringList lines;
    for (const FieldDef& field : qbDataSet_.Fields())
        lines.append(field.name + QLatin1Char('=') + QString::number(field.size));
    WriteLogFile(path, lines);
}

FieldDefsCheck ListQuery::VerifyFieldDefs(const QString& object) const {
    FieldDefsCheck check;
    QFile file(FieldDefsPath(object));
    if (!file.exists()) {
        check.fileMissing = true;
        return check;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw LinkError(QStringLiteral("Cannot read the field definition file %1").arg(file.fileName()));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // All three line-break styles are accepted, and the bytes are read as Latin-1.
    QStringList lines = QString::fromLatin1(file.readAll()).split(lineBreak);
    // Drops the empty piece a trailing newline leaves, so it is not read as a field.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    const QList<FieldDef>& fields = qbDataSet_.Fields();
    for (const QString& line : lines) {
        // Set inside the loop, so an empty file never raises the count flag.
        if (lines.size() != fields.size()) check.countMismatch = true;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=' is all name with an empty size. If that name exists, the integer
        // check below throws.
        const QString name = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        const int index = qbDataSet_.FieldIndex(name);
        if (index < 0) {
            // An unknown name is noted and the remaining lines are still checked.
            check.differences.append(QStringLiteral("Field %1 does not exist in QB DataSet").arg(name));
            continue;
        }
        bool ok = false;
        const int expected = value.trimmed().toInt(&ok);
        if (!ok) throw LinkError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        if (expected != fields[index].size)
            check.differences.append(QStringLiteral("Field %1 is set to %2 but should be %3")
                                         .arg(name)
                                         .arg(fields[index].size)
                                         .arg(value));
    }
    return check;
}

}  // namespace tarvolaqb
