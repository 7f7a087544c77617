/*
 * Reads the company file's lists through the request channel and keeps each list kind once it is
 * read. List loads a kind on first use, Load chooses which objects to query, and Read sends one
 * query and adds each returned element's name and active flag. Terms merge two queries into one
 * list, and the sales tax code query fills both the code list and the item list. A failed read is
 * kept as an unreadable list, but a lost connection or a busy processor escapes to the caller.
 */
#include "gateway/CompanyListQueries.h"

#include "core/LinkError.h"

namespace tarvolaqb {
namespace {

// Names and active flags only: the lists can hold thousands of elements.
const QString kFilter = QStringLiteral(
    "ActiveStatus=All\nIncludeRetElement_1=Name\nIncludeRetElement_2=FullName\nIncludeRetElement_3=IsActive");

// Prefers the full (hierarchical) name and falls back to the short name when FullName is absent or
// empty.
QString ElementName(const pugi::xml_node& ret) {
    const QString fullName = NodeText(ret.child("FullName"));
    return fullName.isEmpty() ? NodeText(ret.child("Name")) : fullName;
}

}  // namespace

const CompanyList& CompanyListQueries::List(ReckonList which) {
    // Load always stores the kind it was asked for, so the lookup below finds the loaded list
    // instead of creating an empty one.
    if (!lists_.count(which)) Load(which);
    return lists_[which];
}

bool CompanyListQueries::Read(const QString& object, CompanyList& list, QString& error) {
    QString noValue;
    try {
        // Tax codes are read whole: their sales tax items come with them.
        channel_.BuildQueryRequest(
            object, object == QLatin1String("SalesTaxCode") ? QStringLiteral("ActiveStatus=All") : kFilter);
        // An empty value path asks for no value back; a failed send or a request that never
        // reached the processor counts as a failed read.
        if (!channel_.SendRequest(object, QStringLiteral("Query"), channel_.XMLDoc().Text(), error,
                                  noValue) ||
            !channel_.LastRequestReachedProcessor())
            return false;
    } catch (const ConnectionNotRestored&) {
        throw;  // the run stops; a list it could not read is no finding
    } catch (const ProcessorBusy&) {
        throw;
    } catch (const std::exception& failure) {
        error = ErrorText(failure);
        return false;
    }
    const pugi::xml_node response =
        channel_.XMLResponse().ResponseElement(object + QStringLiteral("QueryRs"));
    const std::string retName = (object + QStringLiteral("Ret")).toStdString();
    // Walks each ObjectRet sibling; only an IsActive of exactly "false" marks an element inactive,
    // so a missing flag counts as active.
    for (pugi::xml_node ret = response.child(retName.c_str()); ret; ret = ret.next_sibling(retName.c_str()))
        list.Add(ElementName(ret), NodeText(ret.child("IsActive")) != QLatin1String("false"));
    return true;
}

void CompanyListQueries::Load(ReckonList which) {
    CompanyList list;
    QString error;
    bool read = true;
    switch (which) {
        case ReckonList::Account:
            read = Read(QStringLiteral("Account"), list, error);
            break;
        case ReckonList::Class:
            read = Read(QStringLiteral("Class"), list, error);
            break;
        case ReckonList::Customer:
            read = Read(QStringLiteral("Customer"), list, error);
            break;
        case ReckonList::Vendor:
            read = Read(QStringLiteral("Vendor"), list, error);
            break;
        case ReckonList::Terms:
            // Both term kinds add to one list; && skips the second query when the first fails, so
            // error holds the first failure.
            read = Read(QStringLiteral("StandardTerms"), list, error) &&
                   Read(QStringLiteral("DateDrivenTerms"), list, error);
            break;
        case ReckonList::SalesTaxCode:
        case ReckonList::SalesTaxItem: {
            // The package's sales tax items are known through the tax codes that name them.
            CompanyList items;
            read = Read(QStringLiteral("SalesTaxCode"), list, error);
            if (read) {
                // Re-reads the answer Read just received, which relies on the channel still
                // holding that response.
                const pugi::xml_node response =
                    channel_.XMLResponse().ResponseElement(QStringLiteral("SalesTaxCodeQueryRs"));
                // Each tax code's sales and purchase tax item refs add the item's full name as
                // active.
                for (pugi::xml_node ret : response.children("SalesTaxCodeRet"))
                    for (const char* ref : {"ItemSalesTaxRef", "ItemPurchaseTaxRef"})
                        if (ret.child(ref)) items.Add(NodeText(ret.child(ref).child("FullName")), true);
            } else {
                // The item list cannot be known without the codes, so it is marked unreadable with
                // the same message.
                items.SetUnreadable(error);
            }
            lists_[ReckonList::SalesTaxItem] = items;
            // The codes are stored under SalesTaxCode whichever of the two kinds was asked for, so
            // one query fills both.
            which = ReckonList::SalesTaxCode;
            break;
        }
    }
    if (!read) list.SetUnreadable(error);
    lists_[which] = list;
}

}  // namespace tarvolaqb
