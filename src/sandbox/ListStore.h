#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>

#include "sandbox/CompanyFile.h"
#include "sandbox/ListDefinitions.h"

namespace tarvolaqb::sandbox {

// One element of a list as the company file holds it.
struct ListElement {
    QString listId;
    QString kind;
    QString name;
    QString fullName;
    QString parentId;
    int sublevel = 0;
    bool isActive = true;
    QString accountType;
    QString editSequence;
    QString timeCreated;
    QString timeModified;
    QString fields;  // the remaining fields: an XML fragment in Ret order
};

// The lists of a company file: adding, modifying, finding and resolving
// references. Failures the package reports as a status throw StatusError.
class ListStore {
public:
    explicit ListStore(CompanyFile& file) : file_(file) {}

    std::optional<ListElement> FindById(const QString& listId);
    // By full name, any letter case, among the given kinds.
    std::optional<ListElement> FindByFullName(const QStringList& kinds, const QString& fullName);

    // Resolves a reference aggregate (<XRef><ListID/><FullName/></XRef>) to a
    // list element of one of `kinds`; 3140 naming `listType` and `where` when
    // nothing (or something of another kind) answers to it.
    ListElement Resolve(const pugi::xml_node& ref, const QStringList& kinds, const QString& listType,
                        const QString& where);

    // Adds an element from an Add aggregate (<VendorAdd>, or the import's).
    ListElement Add(const ListDefinition& definition, const pugi::xml_node& add);
    // Applies a Mod aggregate (<VendorMod>): only the fields it holds change.
    ListElement Modify(const ListDefinition& definition, const pugi::xml_node& mod);

    // Appends <KindRet> with the element's fields in the package's order.
    static void AppendRet(pugi::xml_node parent, const ListElement& element);

    static ListElement FromRow(const QSqlQuery& query);  // columns as kListColumns
    static const char* const kListColumns;

private:
    void CheckNameFree(const ListDefinition& definition, const QString& name, const QString& fullName,
                       const QString& exceptId);
    QString StoreFields(const ListDefinition& definition, const pugi::xml_node& source,
                        const QString& previous);
    void Save(const ListElement& element, bool insert);

    CompanyFile& file_;
};

}  // namespace tarvolaqb::sandbox
