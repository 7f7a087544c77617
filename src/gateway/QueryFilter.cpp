/*
 * Turns a filter text of Name=Value lines into query elements, and splits ;-separated paths, which
 * RequestChannel also uses to read response values.
 */
#include "gateway/QueryFilter.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "gateway/QbxmlDocument.h"

namespace tarvolaqb {

QString GetPathItem(const QString& text, int n) {
    if (n < 1) return {};
    QStringList items = text.split(QLatin1Char(';'));
    // A trailing ";" ends the last item rather than starting an empty one.
    if (text.endsWith(QLatin1Char(';'))) items.removeLast();
    // For "A;B;" the split gives A, B and an empty item, which is removed, so n = 2 gives "B" and
    // n = 3 gives empty text.
    return n <= items.size() ? items.at(n - 1) : QString();
}

namespace {

struct FilterLine {
    QString name;
    QString value;
};

QList<FilterLine> ParseLines(const QString& filterLines) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QList<FilterLine> lines;
    // Blank lines are skipped. A line without "=" becomes a name with an empty value, and only the
    // first "=" splits, so "Name=a=b" gives the value "a=b".
    for (const QString& line : filterLines.split(lineBreak, Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            lines.append({line, QString()});
        else
            lines.append({line.left(equals), line.mid(equals + 1)});
    }
    return lines;
}

QString FirstValueOf(const QList<FilterLine>& lines, const QString& name) {
    for (const FilterLine& line : lines)
        if (line.name == name) return line.value;
    return {};
}

}  // namespace

void AppendFilterLines(pugi::xml_node queryElement, const QString& filterLines) {
    const QList<FilterLine> lines = ParseLines(filterLines);
    for (const FilterLine& line : lines) {
        // Repeated names still add one element per line, but each takes the first line's value:
        // "MaxReturned=5" followed by "MaxReturned=9" adds two elements that both hold 5.
        const QString value = FirstValueOf(lines, line.name);
        if (line.name.contains(QLatin1Char(';'))) {
            // Only the first two path items count: "NameFilter;MatchCriterion;x" puts
            // MatchCriterion under NameFilter.
            const QByteArray parentName = GetPathItem(line.name, 1).toUtf8();
            pugi::xml_node parent = queryElement.child(parentName.constData());
            // Later lines with the same parent reuse the first such element, so
            // NameFilter;MatchCriterion and NameFilter;Name share one NameFilter.
            if (!parent) parent = queryElement.append_child(parentName.constData());
            AppendElement(parent, GetPathItem(line.name, 2), value);
        } else if (line.name.contains(QLatin1String("IncludeRetElement"))) {
            AppendElement(queryElement, QStringLiteral("IncludeRetElement"), value);
        } else {
            AppendElement(queryElement, line.name, value);
        }
    }
}

}  // namespace tarvolaqb
