/*
 * Builds, once per benchmark program, a sandbox company in a temporary directory, opens a
 * connection and session on it, and fills it with taxed sales journals sent as qbXML requests
 * through the same processor. Company() creates that company on first use and keeps it for the
 * whole program, so every benchmark sends its requests into the one growing file. RunBenchmarks
 * calls Company() before any timing, which keeps the initial 10,000 adds out of the measurements.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <memory>

#include "sandbox/ListImport.h"
#include "sandbox/SandboxRequestProcessor.h"

namespace tarvolaqb::sandbox::bench {

// Wraps one request in a qbXML 6.1 message set that stops on the first error.
inline QString Envelope(const QString& request) {
    return QStringLiteral(
               "<?xml version=\"1.0\" ?>\n<?qbxml version=\"6.1\"?>\n<QBXML>\n<QBXMLMsgsRq "
               "onError=\"stopOnError\">\n"
               "%1\n</QBXMLMsgsRq>\n</QBXML>\n")
        .arg(request);
}

// A taxed sales journal as the link sends it, on the given date.
inline QString SalesJournal(int day) {
    // Dates start at 2020-01-01 and wrap every 2,000 days, so day 2,005 falls on the same date as
    // day 5. The day also serves as the requestID and the invoice number in both memos.
    const QString date = QDate(2020, 1, 1).addDays(day % 2000).toString(QStringLiteral("yyyy-MM-dd"));
    return Envelope(
        QStringLiteral(
            "<JournalEntryAddRq "
            "requestID=\"%1\"><JournalEntryAdd><TxnDate>%2</TxnDate><RefNumber>Tarvola</RefNumber>"
            "<JournalDebitLine><AccountRef><FullName>Trade "
            "Debtors</FullName></AccountRef><Amount>115.00</Amount>"
            "<Memo>Invoice No: %1 (ACME) Income Batch No: 7 "
            "</Memo><EntityRef><FullName>Tarvola</FullName></EntityRef>"
            "</JournalDebitLine><JournalCreditLine><AccountRef><FullName>Sales:Retail</FullName></AccountRef>"
            "<Amount>100.00</Amount><TaxAmount>15.00</TaxAmount><Memo>Invoice No: %1 (ACME) Income Batch No: "
            "7 </Memo>"
            "<ItemSalesTaxRef><FullName>GST</FullName></ItemSalesTaxRef></JournalCreditLine>"
            "</JournalEntryAdd></JournalEntryAddRq>")
            .arg(day)
            .arg(date));
}

// A demo company holding `count` journal entries, with an open session.
class CompanyWithJournals {
public:
    explicit CompanyWithJournals(int count) {
        path_ = dir_.filePath(QStringLiteral("bench.sbx"));
        CreateCompany(path_, true);
        processor_.OpenConnection2(QString(), QStringLiteral("bench"), ConnectionPreference::Local);
        // The ticket from BeginSession is kept for every later ProcessRequest on this company.
        ticket_ = processor_.BeginSession(path_, 2);
        for (int i = 0; i < count; ++i) Process(SalesJournal(i));
    }
    QString Process(const QString& request) { return processor_.ProcessRequest(ticket_, request); }

private:
    QTemporaryDir dir_;
    QString path_;
    // Members are destroyed in reverse order, so the processor and its session go before the
    // temporary directory is removed.
    SandboxRequestProcessor processor_{SandboxOptions{}};
    QString ticket_;
};

// The company every benchmark of a program works on: 10,000 journal entries.
inline CompanyWithJournals& Company() {
    // A function-local static, built on the first call and shared by every benchmark in the
    // program.
    static CompanyWithJournals company(10000);
    return company;
}

// Builds the company before timing starts, then runs the benchmarks.
inline int RunBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the company here so that its 10,000 adds fall outside every timed loop.
    Company();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tarvolaqb::sandbox::bench
