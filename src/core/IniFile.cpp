/*
 * Reads an ini file into an ordered list of group/key/value entries. IniFileText decodes the
 * bytes, and FromText splits them into lines that ReadIniLine classifies. FromText tracks the
 * current group across lines. Lookups scan the list with case-insensitive names.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QStringDecoder>

#include "core/Cp1252.h"

namespace tarvolaqb {

namespace {

// A value is unwrapped only if it is at least two characters long and starts and ends with the
// same quote. "\"a\"" gives a, "\"a'" stays as written, and "\"\"" gives an empty value.
QString Unquoted(const QString& value) {
    if (value.size() < 2) return value;
    const QChar first = value.front();
    if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
        return value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString IniFileText(const QByteArray& bytes) {
    // Decoding is strict and stateless UTF-8. A single invalid sequence makes the whole file be
    // read again as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = FromCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

IniLine ReadIniLine(const QString& rawLine) {
    QString line = rawLine;
    // The mark is also stripped here so that a caller reading lines itself can pass the first line
    // raw.
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    const QString content = line.trimmed();
    IniLine read;
    if (content.isEmpty() || content.startsWith(QLatin1Char(';')) || content.startsWith(QLatin1Char('#')))
        return read;
    if (content.startsWith(QLatin1Char('['))) {
        const qsizetype close = content.indexOf(QLatin1Char(']'));
        // A '[' line with no ']' is an Other line, so the current group stays unchanged. "[Mail]
        // x" names group "Mail".
        if (close < 0) return read;
        read.kind = IniLine::Kind::Group;
        read.group = content.mid(1, close - 1).trimmed();
        return read;
    }
    const qsizetype equals = content.indexOf(QLatin1Char('='));
    // A line without '=', or one starting with '=' (an empty key), sets nothing.
    if (equals <= 0) return read;
    read.kind = IniLine::Kind::Setting;
    read.key = content.left(equals).trimmed();
    read.value = Unquoted(content.mid(equals + 1).trimmed());
    return read;
}

IniFile IniFile::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return FromText(file.readAll());
}

IniFile IniFile::FromText(const QByteArray& bytes) {
    IniFile ini;
    QString group;
    for (QString line : IniFileText(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const IniLine read = ReadIniLine(line);
        // Settings written before any group belong to the empty group.
        if (read.kind == IniLine::Kind::Group) group = read.group;
        if (read.kind != IniLine::Kind::Setting) continue;
        // A repeated key, in any letter case, overwrites the value in place. Keys therefore keeps
        // the first spelling and the first position.
        const qsizetype at = ini.IndexOf(group, read.key);
        if (at >= 0)
            ini.entries_[at].value = read.value;
        else
            ini.entries_.append({group, read.key, read.value});
    }
    return ini;
}

qsizetype IniFile::IndexOf(const QString& group, const QString& key) const {
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (SameName(entries_[i].group, group) && SameName(entries_[i].key, key)) return i;
    return -1;
}

bool IniFile::Has(const QString& group, const QString& key) const {
    return IndexOf(group, key) >= 0;
}

QString IniFile::Value(const QString& group, const QString& key, const QString& fallback) const {
    const qsizetype at = IndexOf(group, key);
    return at >= 0 ? entries_[at].value : fallback;
}

QString IniFile::Word(const QString& group, const QString& key) const {
    const QString value = Value(group, key).trimmed();
    qsizetype end = 0;
    while (end < value.size() && !value[end].isSpace() && value[end] != QLatin1Char(';')) ++end;
    return value.left(end);
}

QStringList IniFile::Keys(const QString& group) const {
    QStringList keys;
    for (const Entry& entry : entries_)
        if (SameName(entry.group, group)) keys.append(entry.key);
    return keys;
}

}  // namespace tarvolaqb
