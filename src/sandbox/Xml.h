/*
 * Inline helpers that move text between pugixml's UTF-8 strings and QString, and build child
 * elements and references. They also round-trip stored XML fragments: ParseFragment reads a
 * fragment under a wrapper, and SerializeChildren writes a parent's children back without the
 * parent.
 */
#pragma once

#include <QString>
#include <pugixml.hpp>
#include <string>

namespace tarvolaqb::sandbox {

// Small bridges between pugixml (UTF-8) and QString.
inline QString Text(const pugi::xml_node& node) {
    // A missing node yields an empty text, because pugixml returns an empty string for it.
    return QString::fromUtf8(node.text().get());
}
inline QString ChildText(const pugi::xml_node& node, const char* child) {
    return Text(node.child(child));
}
inline std::string Utf8(const QString& text) {
    return text.toStdString();
}

inline pugi::xml_node AppendText(pugi::xml_node parent, const char* name, const QString& value) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(Utf8(value).c_str());
    return node;
}

// <Name><ListID>id</ListID><FullName>full name</FullName></Name>
inline void AppendRef(pugi::xml_node parent, const char* name, const QString& listId,
                      const QString& fullName) {
    pugi::xml_node ref = parent.append_child(name);
    AppendText(ref, "ListID", listId);
    AppendText(ref, "FullName", fullName);
}

// The elements of an XML fragment stored in the company file, parsed under a
// wrapper element.
inline pugi::xml_node ParseFragment(pugi::xml_document& doc, const QString& fragment) {
    // The wrapper gives a fragment of several sibling elements one parent, <f>, which is what gets
    // returned.
    doc.load_string(Utf8(QStringLiteral("<f>") + fragment + QStringLiteral("</f>")).c_str());
    return doc.child("f");
}

inline QString SerializeChildren(const pugi::xml_node& parent) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    // format_raw with an empty indent writes each child without indentation or line breaks, so the
    // children join into one compact fragment.
    for (pugi::xml_node child : parent.children()) child.print(writer, "", pugi::format_raw);
    return QString::fromStdString(writer.out);
}

}  // namespace tarvolaqb::sandbox
