/*
 * Answers list and transaction query requests by turning their filter elements into a
 * parameterised SQLite WHERE clause, running it on the company file and appending one Ret per row
 * to the response. HandleListQuery reads list_element. HandleTxnQuery reads txn, taking either a
 * narrow path that selects only identity columns or a full path that rebuilds each record from its
 * stored body. Filters build up in a Where whose condition texts and bound values grow in step.
 * Unsupported filters throw StatusError before any query runs, and queries by TxnID get a final
 * presence check that can turn the status into a warning.
 */
#include <QMap>
#include <QSet>
#include <QStringList>

#include "sandbox/RequestContext.h"
#include "sandbox/TxnStore.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// A WHERE clause being put together with its bound values.
struct Where {
    // Conditions and their values are appended together in placeholder order, so binding values by
    // position matches the ? marks in Sql().
    QStringList conditions;
    QVariantList values;

    void Add(const QString& condition, const QVariantList& bound = {}) {
        conditions << condition;
        values << bound;
    }
    // Example: AddIn("full_name", {"A","B"}, " COLLATE NOCASE") gives full_name COLLATE NOCASE IN
    // (?,?). The collation sits before IN, so comparing against every listed value ignores case.
    void AddIn(const QString& column, const QVariantList& bound, const QString& collate = QString()) {
        QStringList marks;
        for (qsizetype i = 0; i < bound.size(); ++i) marks << QStringLiteral("?");
        Add(QStringLiteral("%1%3 IN (%2)").arg(column, marks.join(QLatin1Char(',')), collate), bound);
    }
    QString Sql() const { return conditions.join(QStringLiteral(" AND ")); }
};

// Collects the text of every child called name, in document order, for binding to an IN list.
QVariantList Texts(const pugi::xml_node& parent, const char* name) {
    QVariantList texts;
    for (pugi::xml_node node : parent.children(name)) texts << Text(node);
    return texts;
}

QString Limit(const pugi::xml_node& request) {
    // The text passes through toLongLong, so only an integer reaches the SQL; a non-numeric
    // MaxReturned becomes LIMIT 0.
    return request.child("MaxReturned")
               ? QStringLiteral(" LIMIT %1").arg(ChildText(request, "MaxReturned").toLongLong())
               : QString();
}

void RefuseUnsupported(const pugi::xml_node& request, std::initializer_list<const char*> names) {
    // Throws 3250 naming the first listed element the request contains, so one unsupported filter
    // aborts the whole query.
    for (const char* name : names)
        if (request.child(name)) throw StatusError(NotSupported(QString::fromLatin1(name)));
}

QString KindOf(const pugi::xml_node& request) {
    const QString name = QString::fromUtf8(request.name());
    // Strips the seven characters of "QueryRq", so "VendorQueryRq" gives "Vendor". The result is
    // bound as the row kind and, for transactions, prefixes the Ret name.
    return name.left(name.size() - int(sizeof("QueryRq") - 1));
}

void AddNameFilter(const pugi::xml_node& filter, Where& where) {
    const QString criterion = ChildText(filter, "MatchCriterion");
    QString name = ChildText(filter, "Name");
    // The backslash is escaped first so that the backslashes added for % and _ are not doubled;
    // with ESCAPE '\' the wildcard characters in the name then match literally.
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // For the name "Ab", StartsWith gives "Ab%" and EndsWith gives "%Ab". Any other criterion,
    // including a missing one, gives "%Ab%".
    const QString pattern = criterion == QLatin1String("StartsWith") ? name + QLatin1Char('%')
                            : criterion == QLatin1String("EndsWith")
                                ? QLatin1Char('%') + name
                                : QLatin1Char('%') + name + QLatin1Char('%');
    where.Add(QStringLiteral("full_name LIKE ? ESCAPE '\\'"), {pattern});
}

}  // namespace

Status HandleListQuery(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    RefuseUnsupported(request, {"TotalBalanceFilter", "CurrencyFilter", "ClassFilter"});
    // Every list query is restricted to rows whose kind equals the request's prefix, whichever
    // other filters apply.
    Where where;
    where.Add(QStringLiteral("kind = ?"), {KindOf(request)});
    // ListID outranks FullName, which outranks all the other filters. With either one present,
    // ActiveStatus and the date and name filters are ignored, so inactive elements named
    // explicitly are still returned.
    if (request.child("ListID")) {
        where.AddIn(QStringLiteral("list_id"), Texts(request, "ListID"));
    } else if (request.child("FullName")) {
        where.AddIn(QStringLiteral("full_name"), Texts(request, "FullName"),
                    QStringLiteral(" COLLATE NOCASE"));
    } else {
        // Without ActiveStatus only active elements are returned; "All", or any other value, adds
        // no condition.
        const QString active =
            request.child("ActiveStatus") ? ChildText(request, "ActiveStatus") : QStringLiteral("ActiveOnly");
        if (active == QLatin1String("ActiveOnly")) where.Add(QStringLiteral("is_active = 1"));
        if (active == QLatin1String("InactiveOnly")) where.Add(QStringLiteral("is_active = 0"));
        if (request.child("FromModifiedDate"))
            where.Add(QStringLiteral("time_modified >= ?"), {ChildText(request, "FromModifiedDate")});
        // Only as many leading characters of time_modified as the bound has are compared, so a
        // date-only bound includes the whole of that day.
        if (request.child("ToModifiedDate"))
            where.Add(QStringLiteral("substr(time_modified, 1, length(?)) <= ?"),
                      {ChildText(request, "ToModifiedDate"), ChildText(request, "ToModifiedDate")});
        if (const pugi::xml_node filter = request.child("NameFilter")) AddNameFilter(filter, where);
        if (const pugi::xml_node range = request.child("NameRangeFilter")) {
            if (range.child("FromName"))
                where.Add(QStringLiteral("full_name >= ? COLLATE NOCASE"), {ChildText(range, "FromName")});
            if (range.child("ToName"))
                where.Add(QStringLiteral("full_name <= ? COLLATE NOCASE"), {ChildText(range, "ToName")});
        }
        if (request.child("AccountType"))
            where.AddIn(QStringLiteral("account_type"), Texts(request, "AccountType"));
    }
    // ORDER BY comes before LIMIT, so MaxReturned keeps the first elements by case-insensitive
    // full name.
    QSqlQuery& query =
        context.file.Run(QStringLiteral("SELECT %1 FROM list_element WHERE %2 ORDER BY full_name COLLATE "
                                        "NOCASE%3")
                             .arg(QLatin1String(ListStore::kListColumns), where.Sql(), Limit(request)),
                         where.values);
    bool found = false;
    while (query.next()) {
        ListStore::AppendRet(response, ListStore::FromRow(query));
        found = true;
    }
    ApplyIncludeRetElement(request, response);
    return found ? Status::Ok() : NoMatch();
}

namespace {

// The list ids an entity or account filter names, by ListID or FullName.
QVariantList FilterIds(RequestContext& context, const pugi::xml_node& filter, const QStringList& kinds) {
    QVariantList ids = Texts(filter, "ListID");
    if (filter.child("ListIDWithChildren")) ids << ChildText(filter, "ListIDWithChildren");
    QVariantList names = Texts(filter, "FullName");
    if (filter.child("FullNameWithChildren")) names << ChildText(filter, "FullNameWithChildren");
    for (const QVariant& name : names) {
        const auto element = context.lists.FindByFullName(kinds, name.toString());
        // A name with no matching element adds an empty id instead of being dropped, so each name
        // contributes one id.
        ids << (element ? element->listId : QString());
    }
    return ids;
}

void AddTxnFilters(RequestContext& context, const pugi::xml_node& request, Where& where) {
    // The refusals run first, so an unsupported element fails the query even when TxnID is
    // present.
    RefuseUnsupported(request, {"ModifiedDateRangeFilter", "RefNumberFilter", "RefNumberRangeFilter",
                                "RefNumberCaseSensitive", "CurrencyFilter"});
    // TxnID, and then RefNumber, short-circuit the rest: once either is present, none of the date,
    // entity, account or PaidStatus elements is read.
    if (request.child("TxnID")) return where.AddIn(QStringLiteral("txn_id"), Texts(request, "TxnID"));
    if (request.child("RefNumber"))
        return where.AddIn(QStringLiteral("ref_number"), Texts(request, "RefNumber"),
                           QStringLiteral(" COLLATE NOCASE"));
    if (const pugi::xml_node range = request.child("TxnDateRangeFilter")) {
        const QString macro = ChildText(range, "DateMacro");
        // Only an absent or "All" DateMacro passes; any other macro is refused with 3250, naming
        // it.
        if (!macro.isEmpty() && macro != QLatin1String("All"))
            throw StatusError(NotSupported(QStringLiteral("DateMacro ") + macro));
        // Both date bounds are inclusive string comparisons on txn_date.
        if (range.child("FromTxnDate"))
            where.Add(QStringLiteral("txn_date >= ?"), {ChildText(range, "FromTxnDate")});
        if (range.child("ToTxnDate"))
            where.Add(QStringLiteral("txn_date <= ?"), {ChildText(range, "ToTxnDate")});
    }
    if (const pugi::xml_node entity = request.child("EntityFilter"))
        where.AddIn(QStringLiteral("entity_id"),
                    FilterIds(context, entity, {QStringLiteral("Customer"), QStringLiteral("Vendor")}));
    if (const pugi::xml_node accounts = request.child("AccountFilter")) {
        // Account ids are matched through posting rows in a subquery. Its bound values are added
        // to the outer list at the point where the subquery text is added, which keeps placeholder
        // order.
        Where inner;
        inner.AddIn(QStringLiteral("account_id"), FilterIds(context, accounts, {QStringLiteral("Account")}));
        where.Add(QStringLiteral("txn_id IN (SELECT txn_id FROM posting WHERE %1)").arg(inner.Sql()),
                  inner.values);
    }
    const QString paid = ChildText(request, "PaidStatus");
    if (!paid.isEmpty() && paid != QLatin1String("All"))
        throw StatusError(NotSupported(QStringLiteral("PaidStatus ") + paid));
}

// The identity elements a request asks back when it asks for nothing else,
// in Ret order: then the stored body need not be read at all. Empty when the
// request wants more.
QStringList IdentityOnly(const pugi::xml_node& request) {
    static const QStringList identity = {QStringLiteral("TxnID"), QStringLiteral("TimeCreated"),
                                         QStringLiteral("TimeModified"), QStringLiteral("EditSequence"),
                                         QStringLiteral("TxnNumber")};
    // With no IncludeRetElement, wanted stays empty and so does the result, so plain queries take
    // the full path.
    QSet<QString> wanted;
    for (pugi::xml_node include : request.children("IncludeRetElement")) {
        if (!identity.contains(Text(include))) return {};
        wanted.insert(Text(include));
    }
    QStringList ordered;
    // The output follows identity's order, not the request's: asking for EditSequence and then
    // TxnID yields TxnID, EditSequence.
    for (const QString& name : identity)
        if (wanted.contains(name)) ordered << name;
    return ordered;
}

// The fast answer for identity-only queries (the link's existing-id lists).
Status AnswerIdentities(RequestContext& context, const QString& kind, const QStringList& elements,
                        const QString& filter, const QVariantList& values, const QString& limit,
                        pugi::xml_node response) {
    static const QMap<QString, QString> columns = {
        {QStringLiteral("TxnID"), QStringLiteral("txn_id")},
        {QStringLiteral("TimeCreated"), QStringLiteral("time_created")},
        {QStringLiteral("TimeModified"), QStringLiteral("time_modified")},
        {QStringLiteral("EditSequence"), QStringLiteral("edit_sequence")},
        {QStringLiteral("TxnNumber"), QStringLiteral("txn_number")}};
    // selected and names fill in step, so column i of each row becomes the element names[i].
    QStringList selected;
    std::vector<std::string> names;
    for (const QString& element : elements) {
        selected << columns.value(element);
        names.push_back(Utf8(element));
    }
    QSqlQuery& query =
        context.file.Run(QStringLiteral("SELECT %1 FROM txn WHERE %2 ORDER BY txn_date, txn_number%3")
                             .arg(selected.join(QLatin1Char(',')), filter, limit),
                         values);
    // The Ret name comes from the kind: "Bill" gives "BillRet".
    const std::string retName = Utf8(kind + QStringLiteral("Ret"));
    bool found = false;
    while (query.next()) {
        pugi::xml_node ret = response.append_child(retName.c_str());
        for (std::size_t i = 0; i < names.size(); ++i)
            ret.append_child(names[i].c_str())
                .text()
                .set(query.value(int(i)).toString().toUtf8().constData());
        found = true;
    }
    return found ? Status::Ok() : NoMatch();
}

// Transactions named by TxnID are found by their key: "+kind" keeps SQLite
// from walking every transaction of the kind through the date index instead.
QString KindCondition(const pugi::xml_node& request) {
    return request.child("TxnID") ? QStringLiteral("+kind = ?") : QStringLiteral("kind = ?");
}

// A query naming transactions by TxnID is answered with those the file holds;
// when any of them is not there the package warns with 500, naming the first
// one missing (in the order asked), whether or not others were found.
Status TxnIdStatus(RequestContext& context, const pugi::xml_node& request, const Status& found) {
    const QVariantList asked = Texts(request, "TxnID");
    // Without TxnID, the status from the main query is returned unchanged.
    if (asked.isEmpty()) return found;
    // This second query applies no LIMIT, so an id cut off by MaxReturned still counts as held.
    Where where;
    where.Add(KindCondition(request), {KindOf(request)});
    where.AddIn(QStringLiteral("txn_id"), asked);
    QSqlQuery& query =
        context.file.Run(QStringLiteral("SELECT txn_id FROM txn WHERE %1").arg(where.Sql()), where.values);
    QSet<QString> held;
    while (query.next()) held.insert(query.value(0).toString());
    // Example: asking for A, B and C when A and C are held gives ObjectsNotFound("B").
    for (const QVariant& id : asked)
        if (!held.contains(id.toString())) return ObjectsNotFound(id.toString());
    return found;
}

void RemoveLines(pugi::xml_node ret) {
    for (pugi::xml_node child = ret.first_child(); child;) {
        // The next sibling is taken before removal because remove_child frees the node, which
        // leaves child unusable.
        const pugi::xml_node next = child.next_sibling();
        const std::string_view name = child.name();
        if (name == "ExpenseLineRet" || name == "JournalDebitLine" || name == "JournalCreditLine")
            ret.remove_child(child);
        child = next;
    }
}

}  // namespace

Status HandleTxnQuery(RequestContext& context, const pugi::xml_node& request, pugi::xml_node response) {
    Where where;
    where.Add(KindCondition(request), {KindOf(request)});
    AddTxnFilters(context, request, where);
    const QStringList identities = IdentityOnly(request);
    if (!identities.isEmpty())
        return TxnIdStatus(context, request,
                           AnswerIdentities(context, KindOf(request), identities, where.Sql(), where.values,
                                            Limit(request), response));
    // Lines are kept only for the exact text "true"; "1" or an absent element strips them.
    const bool withLines = ChildText(request, "IncludeLineItems") == QLatin1String("true");
    QSqlQuery& query = context.file.Run(
        QStringLiteral("SELECT txn_id, kind, txn_date, ref_number, entity_id, txn_number, edit_sequence, "
                       "time_created, time_modified, body FROM txn WHERE %1 ORDER BY txn_date, txn_number%2")
            .arg(where.Sql(), Limit(request)),
        where.values);
    bool found = false;
    while (query.next()) {
        // The brace order follows the SELECT's column order; txn_number is the one column read as
        // an integer.
        TxnRecord record{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(),
                         query.value(6).toString(), query.value(7).toString(), query.value(8).toString(),
                         query.value(9).toString()};
        AppendTxnRet(response, record);
        if (!withLines) RemoveLines(response.last_child());
        found = true;
    }
    ApplyIncludeRetElement(request, response);
    return TxnIdStatus(context, request, found ? Status::Ok() : NoMatch());
}

}  // namespace tarvolaqb::sandbox
