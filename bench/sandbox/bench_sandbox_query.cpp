// How long the link's existing-journal query takes with 10,000 journal
// entries in the company file: every entry from 1901-01-01, TxnID only.
// Target: under 100 ms.
#include <benchmark/benchmark.h>

#include "CompanyWithJournals.h"

using tarvolaqb::sandbox::bench::Company;
using tarvolaqb::sandbox::bench::Envelope;

static void JournalEntryQueryTxnIds(benchmark::State& state) {
    // Opens the date range at 1901-01-01 with no end, which covers every SalesJournal date from
    // 2020 on. IncludeRetElement limits each returned entry to its TxnID.
    const QString query = Envelope(QStringLiteral(
        "<JournalEntryQueryRq "
        "requestID=\"1\"><TxnDateRangeFilter><FromTxnDate>1901-01-01</FromTxnDate></TxnDateRangeFilter>"
        "<IncludeRetElement>TxnID</IncludeRetElement></JournalEntryQueryRq>"));
    for (auto _ : state) benchmark::DoNotOptimize(Company().Process(query));
}
BENCHMARK(JournalEntryQueryTxnIds)->Unit(benchmark::kMillisecond);

static void JournalEntryQueryWhole(benchmark::State& state) {
    // Over the same range, this asks for whole entries with their lines, for comparison with the
    // TxnID-only query.
    const QString query = Envelope(QStringLiteral(
        "<JournalEntryQueryRq "
        "requestID=\"1\"><TxnDateRangeFilter><FromTxnDate>1901-01-01</FromTxnDate></TxnDateRangeFilter>"
        "<IncludeLineItems>true</IncludeLineItems></JournalEntryQueryRq>"));
    for (auto _ : state) benchmark::DoNotOptimize(Company().Process(query));
}
BENCHMARK(JournalEntryQueryWhole)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tarvolaqb::sandbox::bench::RunBenchmarks(argc, argv);
}
