#pragma once

#include <QJsonObject>
#include <QString>
#include <vector>

#include "sandbox/CompanyFile.h"
#include "sandbox/TxnPosting.h"

namespace tarvolaqb::sandbox {

// What every account holds after the postings of all transactions.
struct TrialBalance {
    struct Line {
        QString account;  // full name
        Cents debit = 0;
        Cents credit = 0;
        Cents Balance() const { return debit - credit; }
    };
    std::vector<Line> accounts;  // accounts with postings, by full name
    Cents debit = 0;
    Cents credit = 0;
};

TrialBalance ComputeTrialBalance(CompanyFile& file);

// {"accounts":[{"account":"Sales:Retail","debit":0,"credit":100.0,"balance":-100.0}],"debit":115.0,"credit":115.0}
QJsonObject TrialBalanceJson(const TrialBalance& balance);
// A fixed-width table with a totals line.
QString TrialBalanceText(const TrialBalance& balance);

}  // namespace tarvolaqb::sandbox
