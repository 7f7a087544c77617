#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "store/MemTable.h"

// Small file helpers for the settings tests.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A lookup file as the ERP exports it: its own column names (any case), and an
// extra column the link does not read.
inline void WriteLookup(const QString& path, const QStringList& columns, const QList<QStringList>& rows) {
    tarvolaqb::MemTable file;
    for (const QString& column : columns) file.AddColumn(column, tarvolaqb::MemFieldType::String, 100);
    file.AddColumn(QStringLiteral("EXPORTED"), tarvolaqb::MemFieldType::String, 10);
    for (const QStringList& row : rows) {
        file.Append();
        for (int i = 0; i < row.size(); ++i) file.SetValue(i, row[i]);
        file.SetValue(QStringLiteral("EXPORTED"), QStringLiteral("yes"));
        file.Post();
    }
    file.SaveToBinaryFile(path);
}
