#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb::firebird {

// An SQL text whose named parameters (:FLT, :TRANSDATE) were replaced by the
// engine's positional markers. names[i] is the upper-case name of marker i;
// a name used twice takes two positions and is bound to both.
struct PositionalSql {
    QString sql;
    QStringList names;
};

// Finds the named parameters outside string literals, quoted names and
// comments, so that a ':' inside 'a:b' is left alone.
PositionalSql ToPositional(const QString& sql);

}  // namespace tarvolaqb::firebird
