#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "report/OperationRecord.h"

namespace tarvolaqb {

// Debit and credit totals of a set of postings, in the company's currency.
struct Amounts {
    double debit = 0;
    double credit = 0;

    Amounts& operator+=(const Amounts& other) {
        debit += other.debit;
        credit += other.credit;
        return *this;
    }
    bool IsZero() const;
};

// The postings of a module as an accountant reads them. Expenses: a bill's
// lines net of GST, a supplier credit's taken off. GST as posted to the tax
// accounts: GST on purchases adds, GST collected on sales takes off.
// Payables: what is owed, GST included; a bill adds, a supplier credit takes
// off. Journals carry GST only (on the lines of taxed modules).
struct LedgerTotals {
    double expenses = 0;
    double gst = 0;
    double payables = 0;

    LedgerTotals& operator+=(const LedgerTotals& other) {
        expenses += other.expenses;
        gst += other.gst;
        payables += other.payables;
        return *this;
    }
    bool IsZero() const;
};

// A posting Reckon accepted with other totals than the ERP's rows it was
// built from: the ERP's side minus Reckon's, by side and as an accountant
// reads them.
struct PostingDifference {
    QString key;  // the posting's key value (invoice number, journal reference)
    bool supplierCredit =
        false;  // a supplier credit (its GST rides on the "Reckon 2015 R2 and later" setting)
    Amounts sides;
    LedgerTotals ledger;

    bool IsZero() const { return sides.IsZero() && ledger.IsZero(); }
};

// One module of one batch: what became of its postings, and its control
// totals. The ERP's totals of the rows eligible after the cutover must equal
// what the link sent and the package accepted, plus what it already held,
// plus what it rejected.
struct ModuleOutcome {
    QString table;
    QString caption;
    int posted = 0;         // sent and accepted by the package
    int modified = 0;       // suppliers the company file held already, brought up to date
    int alreadyThere = 0;   // found in the company file, not sent again
    int rejected = 0;       // refused by the package, or not sent for a fault of the posting
    int beforeCutover = 0;  // every row dated before the cutover: nothing sent
    int rowsRejected = 0;   // staged rows the result file returns as "Transaction Invalid"
    Amounts erp;            // the ERP's rows eligible after the cutover
    Amounts reckon;         // the requests the package accepted in this run
    Amounts already;        // the ERP's rows of postings found in the company file
    Amounts rejectedTotals;
    // The same four, as an accountant reads them; the accepted side as the
    // package answered each posting it accepted (it works out a bill's GST).
    LedgerTotals erpLedger;
    LedgerTotals acceptedLedger;
    LedgerTotals alreadyLedger;
    LedgerTotals rejectedLedger;

    // ERP minus everything that explains it; zero when the totals balance.
    Amounts Unexplained() const;
    bool TotalsDiffer() const { return !Unexplained().IsZero(); }
    LedgerTotals LedgerUnexplained() const;
    // Any money the module's control totals do not explain: debits, credits,
    // expenses, GST or payables.
    bool ControlTotalsDiffer() const { return TotalsDiffer() || !LedgerUnexplained().IsZero(); }
    // The postings that make the difference, as far as a posting's own
    // totals tell.
    QList<PostingDifference> differences;
};

// A rejected posting, or one staged row of it as the result file returns
// it, with what to do.
struct RejectedEntry {
    QString table;
    QString caption;
    QString key;             // the posting's key value (invoice number, supplier, ...)
    double sysUniqueId = 0;  // rows only
    QString message;         // the package's message (or the link's own reason)
    QString statusCode;      // the package's status code; empty when it did not answer
    QString hint;            // what to do, in a bookkeeper's words
};

enum class BatchStatus { Succeeded, Failed, LeftInPending };

struct BatchOutcome {
    QString batchNumber;
    QString fileName;
    BatchStatus status = BatchStatus::Succeeded;
    // Why the batch was left in Pending, or what went wrong after it was posted.
    QStringList problems;
    // Why it was left in Pending in a few words, without names or paths (the
    // report carries them): "held by its pre-flight problems, nothing posted".
    QString pendingWhy;
    QList<ModuleOutcome> modules;
    QList<RejectedEntry> rejectedPostings;
    QList<RejectedEntry> rejectedRows;
    QString resultFile;  // the result file written, empty when none was

    ModuleOutcome& Module(const QString& table, const QString& caption);
    int Posted() const;
    int AlreadyThere() const;
    int Rejected() const;
    int BeforeCutover() const;
    int RowsRejected() const;
    QString StatusText() const;  // "succeeded", "failed", "left in Pending"
    // How many postings of a module were refused, by caption ("Inventory: 2 postings rejected, ...").
    QString RejectedModules() const;
    bool ControlTotalsDiffer() const;
};

// Everything one run did, gathered once while it runs; the log lines, the
// exit status, the run report and the alert are all made from it.
struct RunRecord : OperationRecord {
    QDate cutover;
    QString pendingFolder;
    QString processedFolder;
    QList<BatchOutcome> batches;
    // Problems of the run outside any batch (a Pending folder that cannot be
    // read); a run with one did not do all its work.
    QStringList problems;
    // Findings of checks made before or around the run, shown in the report.
    QStringList findings;
    // The pending batch files the run did not reach because it stopped, and
    // the copies of batches already processed it set aside unread (each
    // named with where it went: "X.dat: already processed: set aside as ...").
    QStringList notTaken;
    // The run's "Reckon 2015 R2 and later" setting: supplier credits carry their GST.
    bool postCreditTax = true;

    int Count(BatchStatus status) const;
    // Every batch succeeded and nothing was left unread or unreported.
    bool AllSucceeded() const;
    // Some batch's control totals do not balance: Reckon holds other money
    // than the ERP sent.
    bool ControlTotalsDiffer() const;

    QString Title() const override { return QStringLiteral("Run"); }
    QString Noun() const override { return QStringLiteral("run"); }
    QString FileSuffix() const override { return {}; }
    // The outcome in a few words: "completed", "completed with differences",
    // "completed with failures", "stopped".
    QString OutcomeText() const override;
    // For schedulers: 0 every batch succeeded, 1 stopped, 3 completed with a
    // failed batch, a batch left in Pending or a folder that could not be
    // read, 4 every batch succeeded but control totals differ, 5 not started
    // because another link held the program folder.
    int ExitStatus() const override;
    // "Run completed: 2 batches: ..." (the batches' own lines are logged as
    // the run goes).
    QString Summary() const override;
    QByteArray ReportJson() const override;
    QByteArray ReportHtml() const override;
    // Every batch's outcome and its rejected rows with what to do.
    QStringList AlertLines() const override;
};

// An amount as accountants read it: thousands separated, two decimals.
QString FormatMoney(double amount);

}  // namespace tarvolaqb
