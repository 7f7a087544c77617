/*
 * Turns one qbXML request document into a response document against a company file. Parse checks
 * the whole envelope first: a strict Qt reader for well-formedness, then pugixml for the qbxml
 * instruction, the single QBXML root, the single QBXMLMsgsRq, onError, the message-set ids and
 * each request's structure; any failure throws before anything runs. AnswerRequest then either
 * answers an oldMessageSetID check or passes each request through Run. Run checks the requestID
 * and leaf values, looks up the handler by element name, and wraps changing handlers in a
 * CompanyTransaction. With a newMessageSetID, the responses so far are stored inside each accepted
 * change's transaction and once more at the end when needed.
 */
#include "sandbox/RequestDispatcher.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "core/LinkError.h"
#include "sandbox/MessageSets.h"
#include "sandbox/RequestContext.h"
#include "sandbox/RequestValidator.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// Every envelope or schema failure goes through this throw, so it ends the whole document instead
// of answering one request with a status.
[[noreturn]] void ParseFailure() {
    throw LinkError(ParseErrorMessage());
}

// One table entry: the function that answers a request type, and whether Run opens a
// CompanyTransaction around it.
struct Handler {
    RequestHandler handle;
    bool changes;  // runs in a write transaction
};

// Keys are request element names. Parse rejects any request element not listed here, so Run's
// later at() lookup by the same name cannot miss. Several query types share HandleListQuery or
// HandleTxnQuery, which receive the request node and must tell the type apart from it. The static
// table is built once, on first use.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> handlers = {
        {"VendorAddRq", {HandleVendorAdd, true}},
        {"VendorModRq", {HandleVendorMod, true}},
        {"BillAddRq", {HandleBillAdd, true}},
        {"VendorCreditAddRq", {HandleVendorCreditAdd, true}},
        {"JournalEntryAddRq", {HandleJournalEntryAdd, true}},
        {"AccountQueryRq", {HandleListQuery, false}},
        {"ClassQueryRq", {HandleListQuery, false}},
        {"CustomerQueryRq", {HandleListQuery, false}},
        {"VendorQueryRq", {HandleListQuery, false}},
        {"SalesTaxCodeQueryRq", {HandleListQuery, false}},
        {"StandardTermsQueryRq", {HandleListQuery, false}},
        {"DateDrivenTermsQueryRq", {HandleListQuery, false}},
        {"BillQueryRq", {HandleTxnQuery, false}},
        {"VendorCreditQueryRq", {HandleTxnQuery, false}},
        {"JournalEntryQueryRq", {HandleTxnQuery, false}},
        {"TxnDelRq", {HandleTxnDel, true}},
        {"HostQueryRq", {HandleHostQuery, false}},
        {"CompanyQueryRq", {HandleCompanyQuery, false}},
    };
    return handlers;
}

// The nodes point into `document`, so they are usable only while this struct lives. Each request
// is paired with the leaves its structural check collected, for the value checks in Run.
struct ParsedRequest {
    pugi::xml_document document;
    pugi::xml_node messages;  // <QBXMLMsgsRq>
    std::vector<std::pair<pugi::xml_node, std::vector<CheckedLeaf>>> requests;
    std::optional<QString> newMessageSetId;
    std::optional<QString> oldMessageSetId;
};

// Gives nullopt when the attribute is absent; a present but empty attribute gives an empty string,
// which ParseRecoveryAttributes rejects.
std::optional<QString> MessageSetAttribute(const pugi::xml_node& messages, const char* name) {
    const pugi::xml_attribute attribute = messages.attribute(name);
    if (!attribute) return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

// Error recovery ids are 1 to 23 characters; ClearAllMessageSets is the one
// longer oldMessageSetID.
void ParseRecoveryAttributes(ParsedRequest& parsed) {
    parsed.newMessageSetId = MessageSetAttribute(parsed.messages, "newMessageSetID");
    parsed.oldMessageSetId = MessageSetAttribute(parsed.messages, "oldMessageSetID");
    const auto valid = [](const std::optional<QString>& id) {
        return !id || (!id->isEmpty() && id->size() <= kMaxMessageSetIdLength);
    };
    if (!valid(parsed.newMessageSetId)) ParseFailure();
    // The ClearAllMessageSets literal is let through only for oldMessageSetID; newMessageSetID
    // must meet the length rule. An absent oldMessageSetID compares unequal and then passes
    // valid().
    if (parsed.oldMessageSetId != QLatin1String(kClearAllMessageSets) && !valid(parsed.oldMessageSetId))
        ParseFailure();
}

// The package's parser accepts only well-formed XML. pugixml is lenient (a
// bare "&" or an undeclared entity passes as text), so a strict reader goes
// over the document first.
bool WellFormed(const QString& text) {
    // The reader stops at its first error, so reading to atEnd and then testing hasError covers
    // the whole text.
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) reader.readNext();
    return !reader.hasError();
}

// Envelope and schema checks for the whole document before anything runs.
void Parse(const QString& text, ParsedRequest& parsed) {
    if (!WellFormed(text)) ParseFailure();
    const std::string bytes = Utf8(text);
    // parse_declaration and parse_pi keep the XML declaration and the qbxml instruction as nodes,
    // so the loop below can inspect them.
    if (!parsed.document.load_buffer(bytes.data(), bytes.size(),
                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_pi,
                                     pugi::encoding_utf8))
        ParseFailure();
    // The root element is accepted only after a qbxml instruction has been seen; a second
    // top-level element, or a root with another name, fails. An instruction with any version other
    // than 6.1 fails wherever it stands.
    bool versionSeen = false;
    pugi::xml_node root;
    for (pugi::xml_node node : parsed.document.children()) {
        if (node.type() == pugi::node_pi && std::string_view(node.name()) == "qbxml") {
            // Whitespace is allowed around the name, the equals sign and the value, but only a
            // double-quoted 6.1: `version = "6.1" ` matches, `version='6.1'` does not.
            static const QRegularExpression version(QStringLiteral(R"(^\s*version\s*=\s*"6\.1"\s*$)"));
            if (!version.match(QString::fromUtf8(node.value())).hasMatch()) ParseFailure();
            versionSeen = true;
        } else if (node.type() == pugi::node_element) {
            if (root || !versionSeen || std::string_view(node.name()) != "QBXML") ParseFailure();
            root = node;
        }
    }
    if (!root) ParseFailure();
    // QBXML must hold exactly one element child, and it must be QBXMLMsgsRq; text and comments are
    // skipped.
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (parsed.messages || std::string_view(child.name()) != "QBXMLMsgsRq") ParseFailure();
        parsed.messages = child;
    }
    if (!parsed.messages) ParseFailure();
    // A missing onError attribute reads as an empty value, which is not in the set, so the
    // attribute is required.
    static const QSet<QString> onErrorValues = {
        QStringLiteral("continueOnError"), QStringLiteral("rollbackOnError"), QStringLiteral("stopOnError")};
    if (!onErrorValues.contains(QString::fromUtf8(parsed.messages.attribute("onError").value())))
        ParseFailure();
    ParseRecoveryAttributes(parsed);
    // Every request is checked structurally here, so one malformed request fails the whole
    // document even under continueOnError.
    for (pugi::xml_node request : parsed.messages.children()) {
        if (request.type() != pugi::node_element) continue;
        if (!Handlers().count(request.name())) ParseFailure();
        parsed.requests.emplace_back(request, CheckRequestStructure(request));
    }
}

pugi::xml_node StartResponse(pugi::xml_document& response) {
    pugi::xml_node declaration = response.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    return response.append_child("QBXML").append_child("QBXMLMsgsRs");
}

// The response name replaces the last two characters: VendorAddRq becomes VendorAddRs. This is
// correct for every request that passed Parse, since all Handlers keys end in Rq. requestID is
// echoed only when the request has one.
pugi::xml_node AppendRs(pugi::xml_node messages, const pugi::xml_node& request) {
    std::string name = request.name();
    name.replace(name.size() - 2, 2, "Rs");
    pugi::xml_node rs = messages.append_child(name.c_str());
    if (request.attribute("requestID"))
        rs.append_attribute("requestID") = request.attribute("requestID").value();
    return rs;
}

// Reuses an existing attribute, so a second SetStatus on the same element overwrites the status
// instead of adding duplicate attributes.
pugi::xml_attribute Attribute(pugi::xml_node node, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? attribute : node.append_attribute(name);
}

// Also sets the status again once it was set before the commit.
void SetStatus(pugi::xml_node rs, const Status& status) {
    Attribute(rs, "statusCode") = status.code;
    Attribute(rs, "statusSeverity") = Utf8(status.severity).c_str();
    Attribute(rs, "statusMessage") = Utf8(status.message).c_str();
}

QString Serialize(const pugi::xml_document& response) {
    std::ostringstream out;
    response.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

// beforeCommit runs inside an accepted change's transaction, with its status.
Status Run(RequestContext& context, const pugi::xml_node& request, const std::vector<CheckedLeaf>& leaves,
           pugi::xml_node rs, const std::function<void(const Status&)>& beforeCommit) {
    // The checks run in this order: requestID length, leaf values, then the handler. The first two
    // return before any transaction opens; for example, a 51-character requestID returns
    // BadRequestId before any value is looked at.
    const QString requestId = QString::fromUtf8(request.attribute("requestID").value());
    if (requestId.size() > 50) return BadRequestId(requestId);
    Status status = CheckRequestValues(leaves);
    if (status.IsError()) return status;
    const Handler& handler = Handlers().at(request.name());
    try {
        if (!handler.changes) return handler.handle(context, request, rs);
        // The transaction is opened before the handler, so every write the handler makes falls
        // inside it. On an error status or a thrown StatusError, Commit is not reached.
        CompanyTransaction transaction(context.file);
        status = handler.handle(context, request, rs);
        if (!status.IsError()) {
            // Runs after the handler has succeeded and before Commit, so whatever it writes (the
            // stored message set) lands in the same transaction as the change.
            beforeCommit(status);
            transaction.Commit();
        }
        return status;
    } catch (const StatusError& error) {
        return error.status;
    }
}

// oldMessageSetID: the stored responses of that set when it is the
// application's last one, or ClearAllMessageSets. Requests beside it are not run.
void AnswerStatusCheck(CompanyFile& file, const QString& application, const QString& oldId,
                       pugi::xml_node messages) {
    // Clears the application's stored sets in a committed transaction of its own and reports code
    // 0 with no Rs elements.
    if (oldId == QLatin1String(kClearAllMessageSets)) {
        CompanyTransaction transaction(file);
        ClearMessageSets(file, application);
        transaction.Commit();
        messages.append_attribute("messageSetStatusCode") = 0;
        return;
    }
    // Only the application's last stored set can be answered. A different id, or no stored set,
    // gets kMessageSetNotHeld and no responses.
    const std::optional<StoredMessageSet> stored = LastMessageSet(file, application);
    if (!stored || stored->id != oldId) {
        messages.append_attribute("messageSetStatusCode") = kMessageSetNotHeld;
        return;
    }
    messages.append_attribute("messageSetStatusCode") = 0;
    // The stored responses are serialized text. They are parsed into a local document and copied
    // across, so `messages` holds copies rather than nodes of `fragment`.
    pugi::xml_document fragment;
    for (pugi::xml_node rs : ParseFragment(fragment, stored->responses).children()) messages.append_copy(rs);
}

}  // namespace

QString AnswerRequest(CompanyFile& file, const QString& requestText, const QString& application) {
    ParsedRequest parsed;
    // Parsing comes first, so a parse failure throws before any response is built or anything
    // changes.
    Parse(requestText, parsed);
    pugi::xml_document response;
    pugi::xml_node messages = StartResponse(response);
    // The destructor calls FinishStatements on every path out of the function after this point,
    // returns and exceptions alike.
    struct Release {
        CompanyFile& file;
        ~Release() { file.FinishStatements(); }
    } release{file};
    // When oldMessageSetID is present, the requests in the document are parsed but not run.
    if (parsed.oldMessageSetId) {
        AnswerStatusCheck(file, application, *parsed.oldMessageSetId, messages);
        return Serialize(response);
    }
    // rollbackOnError and stopOnError both stop at the first error here. Neither undoes changes
    // that earlier requests already committed.
    const bool stopOnError =
        std::string_view(parsed.messages.attribute("onError").value()) != "continueOnError";
    RequestContext context(file);
    // With error recovery the set and the responses so far are stored with
    // each accepted change, in its transaction, and once more at the end.
    qsizetype storedCount = 0;
    // storedCount is the number of Rs elements in the last stored set, and answeredCount the
    // number appended so far. They differ when the last requests were errors or read-only.
    qsizetype answeredCount = 0;
    // Stores all current children of QBXMLMsgsRs, including the Rs being answered. It is called
    // only inside a transaction: from beforeCommit or from the final block.
    const auto storeSet = [&] {
        StoreMessageSet(file, application, {*parsed.newMessageSetId, SerializeChildren(messages)});
        storedCount = answeredCount;
    };
    for (const auto& [request, leaves] : parsed.requests) {
        pugi::xml_node rs = AppendRs(messages, request);
        ++answeredCount;
        const Status status = Run(context, request, leaves, rs, [&](const Status& accepted) {
            if (!parsed.newMessageSetId) return;
            SetStatus(rs, accepted);
            storeSet();
        });
        // A failed request's partial Ret output is removed, so an error response carries only its
        // status.
        if (status.IsError())
            while (rs.first_child()) rs.remove_child(rs.first_child());
        SetStatus(rs, status);
        if (status.IsError() && stopOnError) break;
    }
    if (parsed.newMessageSetId) {
        // Example: an add followed by two queries leaves storedCount at 1 and answeredCount at 3,
        // so the set is stored again with all three responses. answeredCount 0 covers a document
        // with no requests, so the id is still stored.
        if (storedCount != answeredCount || answeredCount == 0) {
            CompanyTransaction transaction(file);
            storeSet();
            transaction.Commit();
        }
        // The set id and code 0 are written even when some requests failed.
        messages.append_attribute("newMessageSetID") = Utf8(*parsed.newMessageSetId).c_str();
        messages.append_attribute("messageSetStatusCode") = 0;
    }
    return Serialize(response);
}

// Uses the same Parse, so a document that would fail there still throws. Nothing is run, values
// are not checked, and the company file is not touched; every request gets `status` and no Ret
// content.
QString AnswerWithStatus(const QString& requestText, const Status& status) {
    ParsedRequest parsed;
    Parse(requestText, parsed);
    pugi::xml_document response;
    pugi::xml_node messages = StartResponse(response);
    for (const auto& entry : parsed.requests) SetStatus(AppendRs(messages, entry.first), status);
    return Serialize(response);
}

void ApplyIncludeRetElement(const pugi::xml_node& request, pugi::xml_node response) {
    QSet<QString> wanted;
    // Only direct children of each Ret element are filtered, by element name; a kept aggregate
    // keeps everything inside it. For example, ListID and Name keep <ListID> and <Name> in each
    // <VendorRet> and drop the rest.
    for (pugi::xml_node include : request.children("IncludeRetElement")) wanted.insert(Text(include));
    if (wanted.isEmpty()) return;
    for (pugi::xml_node ret : response.children()) {
        for (pugi::xml_node child = ret.first_child(); child;) {
            // The next sibling is taken before remove_child, so the loop does not step from a
            // removed node.
            const pugi::xml_node next = child.next_sibling();
            if (!wanted.contains(QString::fromUtf8(child.name()))) ret.remove_child(child);
            child = next;
        }
    }
}

QString Today() {
    // Uses the local system date, in the same yyyy-MM-dd form that the DATETYPE check accepts.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace tarvolaqb::sandbox
