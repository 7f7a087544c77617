/*
 * Sums each account's postings into a trial balance and renders it either as JSON or as a
 * fixed-width text table. ComputeTrialBalance runs one grouped query over the company file and
 * keeps running totals as it goes. The two renderers only read the result: JSON shows currency
 * units, and the text table uses FormatCents.
 */
#include "sandbox/TrialBalance.h"

#include <QJsonArray>

namespace tarvolaqb::sandbox {

TrialBalance ComputeTrialBalance(CompanyFile& file) {
    TrialBalance balance;
    // The join starts from posting, so an account with no postings gets no line. Rows come ordered
    // by full name, ignoring letter case.
    QSqlQuery& query = file.Run(QStringLiteral(
        "SELECT a.full_name, SUM(p.debit), SUM(p.credit) FROM posting p JOIN list_element a ON a.list_id = "
        "p.account_id GROUP BY p.account_id ORDER BY a.full_name COLLATE NOCASE"));
    while (query.next()) {
        TrialBalance::Line line{query.value(0).toString(), query.value(1).toLongLong(),
                                query.value(2).toLongLong()};
        // Grand totals are summed in cents as each line is read, so equal debit and credit
        // postings give exactly equal totals.
        balance.debit += line.debit;
        balance.credit += line.credit;
        balance.accounts.push_back(line);
    }
    return balance;
}

QJsonObject TrialBalanceJson(const TrialBalance& balance) {
    // Cents become currency units only here: 11500 is written as 115.0.
    const auto money = [](Cents cents) { return double(cents) / 100.0; };
    QJsonArray accounts;
    for (const TrialBalance::Line& line : balance.accounts)
        accounts.append(QJsonObject{{QStringLiteral("account"), line.account},
                                    {QStringLiteral("debit"), money(line.debit)},
                                    {QStringLiteral("credit"), money(line.credit)},
                                    {QStringLiteral("balance"), money(line.Balance())}});
    return {{QStringLiteral("accounts"), accounts},
            {QStringLiteral("debit"), money(balance.debit)},
            {QStringLiteral("credit"), money(balance.credit)}};
}

QString TrialBalanceText(const TrialBalance& balance) {
    // The negative width left-aligns the name in 40 characters; each amount is right-aligned in
    // 14.
    const auto row = [](const QString& name, Cents debit, Cents credit, Cents net) {
        return QStringLiteral("%1 %2 %3 %4\n")
            .arg(name, -40)
            .arg(FormatCents(debit), 14)
            .arg(FormatCents(credit), 14)
            .arg(FormatCents(net), 14);
    };
    QString text = QStringLiteral("%1 %2 %3 %4\n")
                       .arg(QStringLiteral("Account"), -40)
                       .arg(QStringLiteral("Debit"), 14)
                       .arg(QStringLiteral("Credit"), 14)
                       .arg(QStringLiteral("Balance"), 14);
    for (const TrialBalance::Line& line : balance.accounts)
        text += row(line.account, line.debit, line.credit, line.Balance());
    // The totals row shows debit minus credit, e.g. 0.00 when both sides hold 115.00.
    text += row(QStringLiteral("Total"), balance.debit, balance.credit, balance.debit - balance.credit);
    return text;
}

}  // namespace tarvolaqb::sandbox
