// How fast the mapping lookups answer a run: a large account mapping, one
// lookup per journal line, codes in mixed letter case, some unmapped.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "settings/CodeMappings.h"

using namespace tarvolaqb;

int main() {
    constexpr int kRows = 20000;
    constexpr int kLookups = 2000000;
    QTemporaryDir dir;
    CodeMappings mappings(dir.path());
    QList<QStringList> rows;
    // Codes CC000000 to CC019999, each mapped to its own account.
    for (int i = 0; i < kRows; ++i)
        rows.append({QStringLiteral("CC%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Expenses:Account %1").arg(i), QStringLiteral("Expense"), QString()});
    mappings.Accounts().Open();
    mappings.Accounts().ReplaceRows(rows);

    QStringList asked;
    for (int i = 0; i < 1000; ++i)
        asked.append(QStringLiteral("cc%1").arg((i * 7919) % (kRows + kRows / 10), 6, 10, QLatin1Char('0')));

    QElapsedTimer timer;
    timer.start();
    qsizetype found = 0;
    // Timed on its own, so the loop below measures lookups only.
    found += mappings.GetAccountCode(asked[0]).size();  // builds the index
    const qint64 firstNs = timer.nsecsElapsed();
    timer.restart();
    // Cycles through the 1000 codes, asking each 2000 times.
    for (int i = 0; i < kLookups; ++i) found += mappings.GetAccountCode(asked[i % asked.size()]).size();
    const qint64 ns = timer.nsecsElapsed();
    std::printf(
        "account mapping rows: %d\nfirst lookup (index build): %.2f ms\n%d lookups: %.1f ms, %.0f ns "
        "each\n(%lld)\n",
        kRows, firstNs / 1e6, kLookups, ns / 1e6, double(ns) / kLookups, static_cast<long long>(found));
    return 0;
}
