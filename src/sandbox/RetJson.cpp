/*
 * Converts a Ret element to JSON recursively. An element whose first child is an element becomes a
 * nested object; any other element becomes its text.
 */
#include "sandbox/RetJson.h"

#include <QJsonArray>

#include "sandbox/Xml.h"

namespace tarvolaqb::sandbox {
namespace {

bool IsLine(const QString& name) {
    return name == QLatin1String("ExpenseLineRet") || name == QLatin1String("JournalDebitLine") ||
           name == QLatin1String("JournalCreditLine");
}

QJsonValue ValueOf(const pugi::xml_node& node) {
    return node.first_child().type() == pugi::node_element ? QJsonValue(RetToJson(node))
                                                           : QJsonValue(Text(node));
}

}  // namespace

QJsonObject RetToJson(const pugi::xml_node& ret) {
    QJsonObject object;
    for (pugi::xml_node child : ret.children()) {
        if (child.type() != pugi::node_element) continue;
        const QString name = QString::fromUtf8(child.name());
        // A name becomes an array when it is a line type, has a later same-named sibling, or
        // already has an entry, so every occurrence lands in one array.
        const bool repeated = IsLine(name) || child.next_sibling(child.name()) || object.contains(name);
        if (!repeated) {
            object.insert(name, ValueOf(child));
            continue;
        }
        QJsonArray array = object.value(name).toArray();
        array.append(ValueOf(child));
        object.insert(name, array);
    }
    return object;
}

}  // namespace tarvolaqb::sandbox
