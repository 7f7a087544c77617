/*
 * Persists list elements in the list_element table, turning Add and Mod aggregates into rows and
 * rows back into Ret aggregates. Header values (id, name, full name, parent, sublevel, active
 * flag, account type, edit sequence, times) live in their own columns. All other fields are kept
 * as one XML fragment ordered by the definition's field list. Add and Modify follow one path:
 * validate the name, check its full name is free across the kind's name space, merge fields
 * through StoreFields, then write through Save. StoreFields resolves each reference to a ListID
 * plus FullName. Refusals are thrown as StatusError carrying the package status.
 */
#include "sandbox/ListStore.h"

#include <map>

#include "sandbox/QbxmlStatus.h"
#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

// Produces one ? per kind joined by commas, e.g. two kinds give "?,?", matching the kind values
// FindByFullName binds before the name.
QString KindsPlaceholders(const QStringList& kinds) {
    QStringList marks;
    for (qsizetype i = 0; i < kinds.size(); ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Only the first row is read; any further matches are ignored.
std::optional<ListElement> FirstElement(QSqlQuery& query) {
    if (!query.next()) return std::nullopt;
    return ListStore::FromRow(query);
}

// Builds the message location, e.g. kind Vendor and name Acme give: Vendors list, element "Acme".
QString ListWhere(const ListDefinition& definition, const QString& name) {
    return QStringLiteral("%1s list, element \"%2\"").arg(definition.kind, name);
}

// These fields are held in columns or handled by Add and Modify. StoreFields skips them, so a
// ParentRef or AccountType in a Mod changes nothing.
bool IsHeaderField(const char* name) {
    static const char* const header[] = {"ListID",   "EditSequence", "Name",
                                         "IsActive", "ParentRef",    "AccountType"};
    for (const char* field : header)
        if (std::string_view(field) == name) return true;
    return false;
}

}  // namespace

// This column order fixes the indexes FromRow reads and the order of the values in Save's INSERT.
const char* const ListStore::kListColumns =
    "list_id, kind, name, full_name, parent_id, sublevel, is_active, account_type, edit_sequence, "
    "time_created, time_modified, fields";

ListElement ListStore::FromRow(const QSqlQuery& query) {
    ListElement element;
    element.listId = query.value(0).toString();
    element.kind = query.value(1).toString();
    element.name = query.value(2).toString();
    element.fullName = query.value(3).toString();
    element.parentId = query.value(4).toString();
    element.sublevel = query.value(5).toInt();
    element.isActive = query.value(6).toBool();
    element.accountType = query.value(7).toString();
    element.editSequence = query.value(8).toString();
    element.timeCreated = query.value(9).toString();
    element.timeModified = query.value(10).toString();
    element.fields = query.value(11).toString();
    return element;
}

std::optional<ListElement> ListStore::FindById(const QString& listId) {
    return FirstElement(file_.Run(
        QStringLiteral("SELECT %1 FROM list_element WHERE list_id = ?").arg(QLatin1String(kListColumns)),
        {listId}));
}

// The kinds are bound first and the full name last, matching the placeholder order. COLLATE NOCASE
// makes the match ignore letter case, which SQLite does for ASCII letters only.
std::optional<ListElement> ListStore::FindByFullName(const QStringList& kinds, const QString& fullName) {
    QVariantList values;
    for (const QString& kind : kinds) values << kind;
    values << fullName;
    QSqlQuery& query = file_.Run(
        QStringLiteral("SELECT %1 FROM list_element WHERE kind IN (%2) AND full_name = ? COLLATE NOCASE")
            .arg(QLatin1String(kListColumns), KindsPlaceholders(kinds)),
        values);
    return FirstElement(query);
}

// A ListID child takes precedence even when its text is empty, and an element of a kind outside
// kinds counts as not found. Without ListID, a blank FullName is not looked up at all. Either miss
// throws InvalidReference naming the value that was tried.
ListElement ListStore::Resolve(const pugi::xml_node& ref, const QStringList& kinds, const QString& listType,
                               const QString& where) {
    const QString listId = ChildText(ref, "ListID");
    const QString fullName = ChildText(ref, "FullName");
    std::optional<ListElement> element;
    if (ref.child("ListID")) {
        element = FindById(listId);
        if (element && !kinds.contains(element->kind)) element.reset();
    } else if (!fullName.trimmed().isEmpty()) {
        element = FindByFullName(kinds, fullName);
    }
    if (!element)
        throw StatusError(InvalidReference(listType, ref.child("ListID") ? listId : fullName, where));
    return *element;
}

// The full name is compared, not the bare name, so Sales:Retail does not clash with a top-level
// Retail. exceptId lets Modify keep its own name.
void ListStore::CheckNameFree(const ListDefinition& definition, const QString& name, const QString& fullName,
                              const QString& exceptId) {
    std::optional<ListElement> other = FindByFullName(NameSpaceKinds(definition), fullName);
    if (other && other->listId != exceptId) throw StatusError(NameInUse(name));
}

// Merges the previous fragment with the fields in source. Previous fields are indexed by name, and
// each non-header element of source replaces its entry. The result is rebuilt in the definition's
// order, so fields a Mod leaves out survive. A field outside the definition is refused. A Ref
// field is resolved and stored as ListID plus the target's current FullName.
QString ListStore::StoreFields(const ListDefinition& definition, const pugi::xml_node& source,
                               const QString& previous) {
    pugi::xml_document previousDoc;
    std::map<QString, pugi::xml_node> kept;
    // previousDoc must outlive kept, because the map holds nodes owned by it.
    for (pugi::xml_node field : ParseFragment(previousDoc, previous).children())
        kept[QString::fromUtf8(field.name())] = field;

    // Replacement nodes go into their own document, which lives to the end for the same reason.
    pugi::xml_document changed;
    pugi::xml_node changes = changed.append_child("f");
    for (pugi::xml_node field : source.children()) {
        // Text, comments and header fields are skipped. If a field name repeats, the last one
        // wins.
        if (field.type() != pugi::node_element || IsHeaderField(field.name())) continue;
        const QString name = QString::fromUtf8(field.name());
        if (!definition.fields.contains(name))
            throw StatusError(NotSupported(name + QStringLiteral(" on ") + definition.kind));
        if (name.endsWith(QLatin1String("Ref"))) {
            const RefTarget target = RefTargetOf(name, definition.kind);
            if (target.kinds.isEmpty()) throw StatusError(NotSupported(name));
            const ListElement referenced = Resolve(field, target.kinds, target.listType,
                                                   ListWhere(definition, ChildText(source, "Name")));
            pugi::xml_node ref = changes.append_child(field.name());
            AppendText(ref, "ListID", referenced.listId);
            AppendText(ref, "FullName", referenced.fullName);
            kept[name] = ref;
        } else {
            kept[name] = changes.append_copy(field);
        }
    }
    // The output order comes from definition.fields, not from source, and that is the Ret order.
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("f");
    for (const QString& name : definition.fields) {
        const auto it = kept.find(name);
        if (it != kept.end()) root.append_copy(it->second);
    }
    return SerializeChildren(root);
}

// The UPDATE never touches kind, account_type or time_created, so those keep the values written by
// the insert.
void ListStore::Save(const ListElement& e, bool insert) {
    if (insert) {
        file_.Run(QStringLiteral("INSERT INTO list_element (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                      .arg(QLatin1String(kListColumns)),
                  {e.listId, e.kind, e.name, e.fullName, e.parentId, e.sublevel, e.isActive ? 1 : 0,
                   e.accountType, e.editSequence, e.timeCreated, e.timeModified, e.fields});
    } else {
        file_.Run(QStringLiteral(
                      "UPDATE list_element SET name = ?, full_name = ?, parent_id = ?, sublevel = ?, "
                      "is_active = ?, edit_sequence = ?, time_modified = ?, fields = ? WHERE list_id = ?"),
                  {e.name, e.fullName, e.parentId, e.sublevel, e.isActive ? 1 : 0, e.editSequence,
                   e.timeModified, e.fields, e.listId});
    }
}

// The order matters. The parent is resolved before the full name is built, the name check uses
// that full name, and the id and edit sequence are drawn only after every check passes.
ListElement ListStore::Add(const ListDefinition& definition, const pugi::xml_node& add) {
    ListElement element;
    element.kind = definition.kind;
    element.name = ChildText(add, "Name");
    if (element.name.trimmed().isEmpty())
        throw StatusError(
            SaveError(ListWhere(definition, element.name), QStringLiteral("The name cannot be blank.")));
    // Any IsActive other than the text false, including a missing one, makes the element active.
    element.isActive = ChildText(add, "IsActive") != QLatin1String("false");
    element.fullName = element.name;
    // On a flat kind, ParentRef is ignored here and skipped by StoreFields as a header, so it is
    // dropped. For a parent Sales at sublevel 0, Retail gets the full name Sales:Retail and
    // sublevel 1.
    if (definition.hierarchical && add.child("ParentRef")) {
        const ListElement parent = Resolve(add.child("ParentRef"), {definition.kind}, definition.kind,
                                           ListWhere(definition, element.name));
        element.parentId = parent.listId;
        element.fullName = parent.fullName + QLatin1Char(':') + element.name;
        element.sublevel = parent.sublevel + 1;
    }
    // Only accounts carry a type, and an empty AccountType fails before the name check.
    if (definition.kind == QLatin1String("Account")) {
        element.accountType = ChildText(add, "AccountType");
        if (element.accountType.isEmpty())
            throw StatusError(
                SaveError(ListWhere(definition, element.name), QStringLiteral("An account needs a type.")));
    }
    CheckNameFree(definition, element.name, element.fullName, QString());
    element.fields = StoreFields(definition, add, QString());
    element.listId = file_.NewListId();
    element.editSequence = file_.NextEditSequence();
    element.timeCreated = element.timeModified = CompanyFile::Now();
    Save(element, true);
    return element;
}

// A ListID of another kind is reported the same way as an unknown one. The EditSequence must match
// the stored one exactly, so a caller must send the value from its latest Ret.
ListElement ListStore::Modify(const ListDefinition& definition, const pugi::xml_node& mod) {
    const QString listId = ChildText(mod, "ListID");
    std::optional<ListElement> found = FindById(listId);
    if (!found || found->kind != definition.kind)
        throw StatusError(InvalidObjectId(listId, QStringLiteral("ListID")));
    ListElement element = *found;
    const QString sequence = ChildText(mod, "EditSequence");
    if (sequence != element.editSequence) throw StatusError(EditSequenceOutOfDate(sequence));
    if (mod.child("Name")) {
        const QString name = ChildText(mod, "Name");
        if (name.trimmed().isEmpty())
            throw StatusError(
                SaveError(ListWhere(definition, name), QStringLiteral("The name cannot be blank.")));
        // The prefix is the parent path with its colon: Sales:Retail with the name Retail gives
        // Sales:, so renaming to Shop yields Sales:Shop. A top-level element gets an empty prefix.
        const QString prefix = element.fullName.left(element.fullName.size() - element.name.size());
        element.name = name;
        element.fullName = prefix + name;
        CheckNameFree(definition, element.name, element.fullName, element.listId);
    }
    // Unlike Add, only the exact text true activates here; any other present value deactivates.
    if (mod.child("IsActive")) element.isActive = ChildText(mod, "IsActive") == QLatin1String("true");
    // The stored fragment is passed in so that fields the Mod does not name keep their values.
    element.fields = StoreFields(definition, mod, element.fields);
    element.editSequence = file_.NextEditSequence(element.editSequence);
    element.timeModified = CompanyFile::Now();
    Save(element, false);
    return element;
}

// FullName, ParentRef and Sublevel are written only for hierarchical kinds. The parent's name is
// the full name minus the name and its colon: Sales:Retail with the name Retail gives Sales. An
// unknown kind still gets the common header.
void ListStore::AppendRet(pugi::xml_node parent, const ListElement& e) {
    const ListDefinition* definition = FindListDefinition(e.kind);
    pugi::xml_node ret = parent.append_child(Utf8(e.kind + QStringLiteral("Ret")).c_str());
    AppendText(ret, "ListID", e.listId);
    AppendText(ret, "TimeCreated", e.timeCreated);
    AppendText(ret, "TimeModified", e.timeModified);
    AppendText(ret, "EditSequence", e.editSequence);
    AppendText(ret, "Name", e.name);
    if (definition && definition->hierarchical) AppendText(ret, "FullName", e.fullName);
    AppendText(ret, "IsActive", e.isActive ? QStringLiteral("true") : QStringLiteral("false"));
    if (definition && definition->hierarchical) {
        if (!e.parentId.isEmpty())
            AppendRef(ret, "ParentRef", e.parentId, e.fullName.left(e.fullName.size() - e.name.size() - 1));
        AppendText(ret, "Sublevel", QString::number(e.sublevel));
    }
    if (!e.accountType.isEmpty()) AppendText(ret, "AccountType", e.accountType);
    pugi::xml_document fields;
    // The stored fragment is appended last and is already in definition order.
    for (pugi::xml_node field : ParseFragment(fields, e.fields).children()) ret.append_copy(field);
}

}  // namespace tarvolaqb::sandbox
