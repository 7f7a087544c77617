#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tarvolaqb {

struct IniKey {
    QString group;
    QString key;
};

// The text of an ini file without the lines that set these keys (in any
// letter case, in every section of the group's name). Every other byte stays
// as it was: comments, blank lines, order, line ends, a byte-order mark.
QByteArray WithoutIniKeys(const QByteArray& text, const QList<IniKey>& keys);

}  // namespace tarvolaqb
