#include "settings/IniText.h"

#include "core/IniFile.h"

namespace tarvolaqb {

namespace {

bool Matches(const QString& group, const QString& key, const QList<IniKey>& keys) {
    for (const IniKey& wanted : keys)
        if (group.compare(wanted.group, Qt::CaseInsensitive) == 0 &&
            key.compare(wanted.key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Lines are judged by the reader the program reads the file with, so a line
// this removes is exactly a line the program would have read a key from.
QByteArray WithoutIniKeys(const QByteArray& text, const QList<IniKey>& keys) {
    QByteArray kept;
    kept.reserve(text.size());
    QString group;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(start, end - start);
        start = end;
        const IniLine read = ReadIniLine(IniFileText(line).trimmed());
        if (read.kind == IniLine::Kind::Group) group = read.group;
        if (read.kind == IniLine::Kind::Setting && Matches(group, read.key, keys)) continue;
        kept += line;
    }
    return kept;
}

}  // namespace tarvolaqb
