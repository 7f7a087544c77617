// How long an add takes to be answered (and committed) with 10,000 journal
// entries already in the company file. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include "CompanyWithJournals.h"

using tarvolaqb::sandbox::bench::Company;
using tarvolaqb::sandbox::bench::Envelope;
using tarvolaqb::sandbox::bench::SalesJournal;

static void JournalEntryAdd(benchmark::State& state) {
    int day = 0;
    // Each iteration sends a new day, so requestIDs and dates differ. The entries added stay in
    // the shared company, which grows as the benchmark runs.
    for (auto _ : state) benchmark::DoNotOptimize(Company().Process(SalesJournal(++day)));
}
BENCHMARK(JournalEntryAdd)->Unit(benchmark::kMillisecond);

static void BillAdd(benchmark::State& state) {
    // The same bill, with reference INV-1, is built once and sent on every iteration, so only
    // processing is timed, not string building.
    const QString bill = Envelope(QStringLiteral(
        "<BillAddRq "
        "requestID=\"1\"><BillAdd><VendorRef><FullName>TarvolaAP</FullName></VendorRef><TxnDate>2026-11-02</"
        "TxnDate>"
        "<RefNumber>INV-1</RefNumber><TermsRef><FullName>Net 30</FullName></TermsRef><Memo>B100</Memo>"
        "<IsTaxIncluded>false</IsTaxIncluded><ExpenseLineAdd><AccountRef><FullName>Purchases</FullName></"
        "AccountRef>"
        "<Amount>100.00</Amount><Memo>x</Memo><SalesTaxCodeRef><FullName>GST</FullName></SalesTaxCodeRef></"
        "ExpenseLineAdd>"
        "</BillAdd></BillAddRq>"));
    // DoNotOptimize keeps the response so the call is not dropped from the loop.
    for (auto _ : state) benchmark::DoNotOptimize(Company().Process(bill));
}
BENCHMARK(BillAdd)->Unit(benchmark::kMillisecond);

static void VendorAdd(benchmark::State& state) {
    // The counter gives each vendor a new name, "Supplier 1", "Supplier 2" and so on, with the
    // company name matching.
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Company().Process(
            Envelope(QStringLiteral("<VendorAddRq requestID=\"1\"><VendorAdd><Name>Supplier "
                                    "%1</Name><CompanyName>Supplier %1</CompanyName>"
                                    "</VendorAdd></VendorAddRq>")
                         .arg(++n))));
}
BENCHMARK(VendorAdd)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tarvolaqb::sandbox::bench::RunBenchmarks(argc, argv);
}
