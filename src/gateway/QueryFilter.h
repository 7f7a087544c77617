#pragma once

#include <QString>
#include <pugixml.hpp>

namespace tarvolaqb {

// The n-th item (from 1) of a text whose items are separated by ";"; the text
// reads as if it ended with one ";". Empty when there are fewer than n items.
QString GetPathItem(const QString& text, int n);

// Adds the elements of a query filter under the query element. The filter is
// a text of Name=Value lines (split at the first "="; any line break style).
// "Parent;Child" puts Child under the query element's first Parent, made when
// missing; a name containing "IncludeRetElement" gives an IncludeRetElement
// element; any other name gives an element of that name. Each element takes
// the value of the first line with its name.
void AppendFilterLines(pugi::xml_node queryElement, const QString& filterLines);

}  // namespace tarvolaqb
