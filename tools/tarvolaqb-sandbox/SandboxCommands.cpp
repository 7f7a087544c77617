/*
 * Runs the sandbox tool's commands against a company file, each checking its argument count first
 * and writing its result to out. Failures are thrown as LinkError, never returned as a status.
 * list and show read the company through the same path the link uses: QueryAll builds a QBXML
 * query document, AnswerRequest answers it, and pugixml reads the reply back. process instead
 * drives SandboxRequestProcessor through connect, begin session, request, end session and close,
 * in that order.
 */
#include "SandboxCommands.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <pugixml.hpp>

#include "core/LinkError.h"
#include "sandbox/CompanyFile.h"
#include "sandbox/CompanyPreferences.h"
#include "sandbox/ListDefinitions.h"
#include "sandbox/ListImport.h"
#include "sandbox/RequestDispatcher.h"
#include "sandbox/RetJson.h"
#include "sandbox/SandboxRequestProcessor.h"
#include "sandbox/TrialBalance.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// ShowCommand tries these kinds in this order. QueryAll asks for them with line items and without
// an ActiveStatus filter.
const QStringList kTxnKinds = {QStringLiteral("Bill"), QStringLiteral("VendorCredit"),
                               QStringLiteral("JournalEntry")};

// Only a minimum is checked, so extra arguments are allowed. Flags such as --json or --demo are
// found anywhere in args with contains.
void NeedArguments(const QStringList& args, int count, const char* usage) {
    if (args.size() < count)
        throw LinkError(QStringLiteral("usage: tarvolaqb-sandbox %1").arg(QLatin1String(usage)));
}

// An unreadable file throws with the path and Qt's error text rather than yielding an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LinkError(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Asks the company for an object's elements the way the link does, with every
// element (active or not) and every line.
QString QueryAll(CompanyFile& file, const QString& object, const QString& filter = QString()) {
    // An object must be a transaction kind or have a list definition; anything else throws before
    // any request is built.
    const bool txn = kTxnKinds.contains(object);
    if (!txn && !FindListDefinition(object))
        throw LinkError(QStringLiteral("\"%1\" is not an object the sandbox company keeps.").arg(object));
    // A given filter replaces ActiveStatus. For example, "Account" with no filter sends
    // <AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>, and "Bill" sends
    // <BillQueryRq><IncludeLineItems>true</IncludeLineItems></BillQueryRq>.
    const QString body =
        filter.isEmpty() && !txn ? QStringLiteral("<ActiveStatus>All</ActiveStatus>") : filter;
    return AnswerRequest(
        file, QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"6.1\"?><QBXML><QBXMLMsgsRq "
                             "onError=\"stopOnError\"><%1QueryRq>%2%3</%1QueryRq></QBXMLMsgsRq></QBXML>")
                  .arg(object, body,
                       txn ? QStringLiteral("<IncludeLineItems>true</IncludeLineItems>") : QString()));
}

// Pretty-prints the node with a two-space indent.
QString Print(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "  ");
    return QString::fromStdString(out.str());
}

}  // namespace

int CreateCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 1, "create FILE [--demo]");
    CreateCompany(args.at(0), args.contains(QStringLiteral("--demo")));
    out << "Created " << args.at(0) << Qt::endl;
    return 0;
}

int ImportCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "import FILE LISTS.json");
    QJsonParseError error;
    // JSON that is not an object is rejected before the company file is opened, so the company is
    // left untouched.
    const QJsonDocument json = QJsonDocument::fromJson(ReadFile(args.at(1)), &error);
    if (!json.isObject())
        throw LinkError(
            QStringLiteral("%1 is not a JSON object of lists: %2").arg(args.at(1), error.errorString()));
    CompanyFile file(args.at(0));
    ImportLists(file, json.object());
    out << "Imported " << args.at(1) << Qt::endl;
    return 0;
}

int ListCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "list FILE OBJECT [--json]");
    CompanyFile file(args.at(0));
    pugi::xml_document response;
    response.load_string(Utf8(QueryAll(file, args.at(1))).c_str());
    // This is the single query's response element, and its children are the Ret elements. A reply
    // that fails to load gives null nodes, and the loops below then print nothing.
    const pugi::xml_node rs = response.child("QBXML").child("QBXMLMsgsRs").first_child();
    if (args.contains(QStringLiteral("--json"))) {
        QJsonArray array;
        for (pugi::xml_node ret : rs.children()) array.append(RetToJson(ret));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return 0;
    }
    for (pugi::xml_node ret : rs.children()) {
        // Ret elements with a TxnID print id, date and reference. Others are list elements and
        // print FullName if present, else Name.
        if (ret.child("TxnID"))
            out << ChildText(ret, "TxnID") << '\t' << ChildText(ret, "TxnDate") << '\t'
                << ChildText(ret, "RefNumber") << '\n';
        else
            out << ChildText(ret, "ListID") << '\t'
                << (ret.child("FullName") ? ChildText(ret, "FullName") : ChildText(ret, "Name")) << '\t'
                << ChildText(ret, "AccountType") << '\n';
    }
    return 0;
}

int ShowCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "show FILE TXNID");
    CompanyFile file(args.at(0));
    pugi::xml_document txnId;
    // The document holds only <TxnID>…</TxnID>, and its serialization is the filter for every kind
    // tried.
    AppendText(txnId, "TxnID", args.at(1));
    for (const QString& kind : kTxnKinds) {
        pugi::xml_document response;
        response.load_string(Utf8(QueryAll(file, kind, SerializeChildren(txnId))).c_str());
        const pugi::xml_node ret = response.child("QBXML").child("QBXMLMsgsRs").first_child().first_child();
        // A kind that has no transaction with this id returns no Ret, so the next kind is tried.
        if (!ret) continue;
        out << Print(ret) << "Postings:\n";
        // The query lists one line per posting row of the transaction, named by the account's full
        // name. The negative width left-aligns the name in 40 characters, and amounts are cents
        // formatted by FormatCents.
        QSqlQuery& postings =
            file.Run(QStringLiteral("SELECT a.full_name, p.debit, p.credit FROM posting p JOIN "
                                    "list_element a ON a.list_id = p.account_id WHERE p.txn_id = ?"),
                     {args.at(1)});
        while (postings.next())
            out << QStringLiteral("  %1 Dr %2 Cr %3\n")
                       .arg(postings.value(0).toString(), -40)
                       .arg(FormatCents(postings.value(1).toLongLong()), 12)
                       .arg(FormatCents(postings.value(2).toLongLong()), 12);
        return 0;
    }
    // Reached only when none of the three kinds knows the id.
    throw LinkError(QStringLiteral("No transaction %1 in %2.").arg(args.at(1), args.at(0)));
}

int ClosingDateCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "closing-date FILE YYYY-MM-DD");
    // "none" in any case clears the date. QDate then yields an invalid date, and that is what
    // SetClosingDate receives.
    const bool clear = args.at(1).compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
    const QDate date = QDate::fromString(args.at(1), Qt::ISODate);
    if (!clear && !date.isValid())
        throw LinkError(QStringLiteral("\"%1\" is not a date (YYYY-MM-DD).").arg(args.at(1)));
    CompanyFile file(args.at(0));
    SetClosingDate(file, date);
    out << (clear ? QStringLiteral("No closing date.\n")
                  : QStringLiteral("Closing date %1.\n").arg(date.toString(Qt::ISODate)));
    return 0;
}

int TouchCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "touch FILE TXNID");
    CompanyFile file(args.at(0));
    TouchTransaction(file, args.at(1));
    out << QStringLiteral("Edited %1.\n").arg(args.at(1));
    return 0;
}

int TrialBalanceCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 1, "trial-balance FILE [--json]");
    CompanyFile file(args.at(0));
    const TrialBalance balance = ComputeTrialBalance(file);
    // --json writes one compact line plus a newline; otherwise the text form is written.
    if (args.contains(QStringLiteral("--json")))
        out << QJsonDocument(TrialBalanceJson(balance)).toJson(QJsonDocument::Compact) << '\n';
    else
        out << TrialBalanceText(balance);
    return 0;
}

int ProcessCommand(const QStringList& args, QTextStream& out) {
    NeedArguments(args, 2, "process FILE REQUEST.xml");
    const QString request = QString::fromUtf8(ReadFile(args.at(1)));
    SandboxRequestProcessor processor;
    // The ticket from BeginSession ties the request to the session on FILE, so the calls must run
    // in this order.
    processor.OpenConnection2(QString(), QStringLiteral("tarvolaqb-sandbox"), ConnectionPreference::Local);
    const QString ticket = processor.BeginSession(args.at(0), 2);
    const QString response = processor.ProcessRequest(ticket, request);
    processor.EndSession(ticket);
    processor.CloseConnection();
    out << response;
    return 0;
}

}  // namespace tarvolaqb::sandbox
