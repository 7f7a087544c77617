#pragma once

#include <QJsonObject>
#include <pugixml.hpp>

namespace tarvolaqb::sandbox {

// A Ret element as JSON: keys are element names, aggregates nest, and
// transaction lines (and any element that repeats) become arrays.
QJsonObject RetToJson(const pugi::xml_node& ret);

}  // namespace tarvolaqb::sandbox
