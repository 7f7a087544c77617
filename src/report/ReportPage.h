#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "report/OperationRecord.h"

namespace tarvolaqb {

// The pieces every report page shares: the style sheet (screen and print),
// escaped text, table cells, lists, the page's head, and the write of a
// report's two files.
extern const char* const kReportStyle;
QString E(const QString& text);
QString Cell(const QString& text, bool number = false);
QString List(const QStringList& items);

// Money in every JSON report: a number in the company's currency, rounded to
// the cent (12.5 is twelve dollars fifty).
double JsonMoney(double amount);

// The page up to the operation's own sections: its title, the summary line
// as the outcome, and the facts every record has (start, end, company file)
// with the operation's own facts before its exit status.
QString PageHead(const OperationRecord& record, const QString& title, const QString& outcomeClass,
                 const QList<QPair<QString, QString>>& facts = {});

// Replaces the file atomically; throws LinkError naming the operation's
// report and the file.
void WriteReportFile(const QString& path, const QByteArray& bytes, const QString& noun);
// Writes stem + ".json" and stem + ".html" (stem_2, stem_3, ... when a report
// already has that name, so none is replaced); returns the HTML file's path.
QString WriteReportFiles(const QString& stem, const QByteArray& json, const QByteArray& html,
                         const QString& noun);

// Background_Logs/DDMMYYYY_HHMM<suffix> for the record's end.
QString ReportStem(const OperationRecord& record, const QString& folder);
// The record's two reports in the folder (made when missing), named by its
// end and its operation; returns the HTML file's path; throws LinkError
// naming the operation's report.
QString WriteOperationReport(const OperationRecord& record, const QString& folder);

}  // namespace tarvolaqb
