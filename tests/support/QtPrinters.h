#pragma once
// Lets GoogleTest print Qt values in failure messages. Force-included into
// every test source by the build.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) {
    *out << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QByteArray& value, std::ostream* out) {
    *out << "QByteArray(\"" << value.toHex(' ').toStdString() << "\")";
}
inline void PrintTo(const QStringList& value, std::ostream* out) {
    *out << '[';
    for (qsizetype i = 0; i < value.size(); ++i) *out << (i ? ", \"" : "\"") << value[i].toStdString() << '"';
    *out << ']';
}
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << "QVariant(" << value.typeName() << ": " << value.toString().toStdString() << ')';
}
