#pragma once

#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace tarvolaqb {

// The text of an element, empty for a null node.
QString NodeText(const pugi::xml_node& node);

// Appends a child element; the text, when given, is set through the DOM,
// which escapes it on serialisation.
pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name);
pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name, const QString& text);
// Appends a reference element (VendorRef, AccountRef ...) naming a list
// element by its full name.
pugi::xml_node AppendRef(pugi::xml_node parent, const QString& name, const QString& fullName);

// The request document (XMLDoc): reset to the envelope before each request,
// filled by a builder, serialised into the text handed to the processor.
class RequestDocument {
public:
    RequestDocument();

    // Replaces the document by the four-line envelope of this qbXML version.
    void Reset(const QString& version);
    // Replaces the document by a request text this document gave before.
    void Load(const QString& text);
    pugi::xml_node Root() const { return doc_->document_element(); }
    // The first element at this path of names below the root, or a null node.
    pugi::xml_node Find(std::initializer_list<const char*> names) const;
    QString Text() const;

private:
    bool Parse(const QString& text);

    std::unique_ptr<pugi::xml_document> doc_;
};

// The response document (XMLResponse): the last response received. A text
// that is not well-formed XML raises LinkError and leaves it unchanged.
class ResponseDocument {
public:
    ResponseDocument();

    void Load(const QString& text);
    // Forgets the last response, as if none had arrived.
    void Clear();
    pugi::xml_node Root() const { return doc_->document_element(); }
    // The first child of that name of the first QBXMLMsgsRs of the root.
    pugi::xml_node ResponseElement(const QString& name) const;
    QString Text() const { return text_; }

private:
    std::unique_ptr<pugi::xml_document> doc_;
    QString text_;
};

}  // namespace tarvolaqb
