#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <pugixml.hpp>

#include "gateway/QBDataSet.h"

namespace tarvolaqb {

// One column of a transformation definition: where its text comes from
// inside the Ret element, as a path of element names.
struct TransformColumn {
    FieldDef field;
    QStringList path;
};

// A transformation definition (object + ".xtr", docs/transformations.md):
// turns each object + "Ret" element of a query response into one row.
class Transformation {
public:
    // The definition for an object in the program folder; nullopt when the
    // file does not exist. A file that breaks the format raises LinkError.
    static std::optional<Transformation> ForObject(const QString& programFolder, const QString& object);
    static Transformation Parse(const QString& object, const QString& text, const QString& fileName = {});

    const QString& Object() const { return object_; }
    QList<FieldDef> Fields() const;
    // The rows of a query response document (possibly empty or without a root).
    QList<QBDataSet::Row> Rows(const pugi::xml_node& responseRoot) const;

private:
    QString object_;
    QList<TransformColumn> columns_;
};

}  // namespace tarvolaqb
