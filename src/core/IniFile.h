#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvolaqb {

// "aclink.ini" as an administrator writes it by hand, read by the whole
// program through this one reader. A line is a comment when it starts with ';'
// or '#', a group when it starts with '['; any other line with '=' sets the
// key before its first '=' to everything after it, taken whole: commas,
// semicolons, '#', '=' and quotes inside a value are part of it. Blanks around
// a value are dropped; a value wrapped in one pair of double or single quotes
// keeps what is inside them, blanks included. Groups and keys match in any
// letter case; a key set twice keeps its last value. UTF-8 (a byte-order mark
// is skipped), or Windows-1252 where the bytes are not UTF-8 (Notepad's
// "ANSI"); CRLF or LF line ends.
class IniFile {
public:
    // A file that is missing or cannot be read holds nothing.
    static IniFile Read(const QString& path);
    static IniFile FromText(const QByteArray& text);

    bool Has(const QString& group, const QString& key) const;
    QString Value(const QString& group, const QString& key, const QString& fallback = {}) const;
    // The value's first word, for keys whose values are a number or a word
    // from a list ("Tls=starttls   ; none | starttls | implicit"): what
    // follows a blank or a ';' is a note to the reader.
    QString Word(const QString& group, const QString& key) const;
    // The keys set in the group, as written, in the order first written.
    QStringList Keys(const QString& group) const;

private:
    struct Entry {
        QString group;
        QString key;
        QString value;
    };
    qsizetype IndexOf(const QString& group, const QString& key) const;

    QList<Entry> entries_;
};

// One line of an ini file as the reader sees it.
struct IniLine {
    enum class Kind { Other, Group, Setting };
    Kind kind = Kind::Other;
    QString group;  // Group: its name
    QString key;    // Setting: its key
    QString value;  // Setting: its value, taken whole
};
// The line without its line end; the first line of a file may start with a
// byte-order mark.
IniLine ReadIniLine(const QString& line);
// The file's text as characters: UTF-8, else Windows-1252.
QString IniFileText(const QByteArray& bytes);

}  // namespace tarvolaqb
