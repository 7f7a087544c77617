#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvolaqb {

// The pieces every report page shares: the style sheet (screen and print),
// escaped text, table cells, lists, and the atomic write of a report file.
extern const char* const kReportStyle;
QString E(const QString& text);
QString Cell(const QString& text, bool number = false);
QString List(const QStringList& items);
// Replaces the file atomically; throws LinkError naming the file.
void WriteReportFile(const QString& path, const QByteArray& bytes);
// Writes stem + ".json" and stem + ".html" (stem_2, stem_3, ... when a report
// already has that name, so none is replaced); returns the HTML file's path.
QString WriteReportFiles(const QString& stem, const QByteArray& json, const QByteArray& html);

}  // namespace tarvolaqb
