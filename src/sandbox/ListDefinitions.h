#pragma once

#include <QString>
#include <QStringList>

namespace tarvolaqb::sandbox {

// What the sandbox keeps for one kind of list: how its names work and which
// fields its elements hold, in the order the package returns them.
struct ListDefinition {
    QString kind;          // "Account", "Vendor", ...
    bool hierarchical;     // FullName joins the parents' names with ":" (ParentRef, Sublevel)
    bool sharedNameSpace;  // customers and vendors share one name space, as do the two terms lists
    QStringList fields;    // the fields after the common header, in Ret order
};

// The definition of a list kind; nullptr for a kind the sandbox does not keep.
const ListDefinition* FindListDefinition(const QString& kind);
// The kinds whose names must differ from this kind's names.
QStringList NameSpaceKinds(const ListDefinition& definition);
// Every kept list kind, in the order the demo and import handle them.
QStringList ListKinds();

// The list kinds a reference element may name ("EntityRef" -> Customer,
// Vendor) and the name the package gives that list in its messages.
struct RefTarget {
    QStringList kinds;
    QString listType;
};
// Empty kinds for a reference the sandbox does not keep lists for.
RefTarget RefTargetOf(const QString& refElement, const QString& ownKind = QString());

}  // namespace tarvolaqb::sandbox
