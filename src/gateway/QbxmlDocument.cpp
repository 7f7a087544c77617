/*
 * Wraps pugixml documents for the two sides of an exchange. RequestDocument is reset to a qbXML
 * envelope, has elements added by the free helpers here, and is turned back into text by Text.
 * ResponseDocument parses a received text and looks up response elements under QBXMLMsgsRs. Both
 * parse into a fresh document and swap it in only on success, so a failed parse leaves the
 * previous content in place. Lookups chain pugixml child calls, which return null nodes for
 * missing steps, so callers get empty text rather than an error.
 */
#include "gateway/QbxmlDocument.h"

#include <sstream>

#include "core/LinkError.h"

namespace tarvolaqb {

// pugixml gives an empty string for the text of a null node or of an element without text, so a
// missing element reads as empty.
QString NodeText(const pugi::xml_node& node) {
    return QString::fromUtf8(node.text().get());
}

pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name) {
    // The UTF-8 buffer lives until the call returns, and pugixml copies the name into the
    // document.
    return parent.append_child(name.toUtf8().constData());
}

pugi::xml_node AppendElement(pugi::xml_node parent, const QString& name, const QString& text) {
    pugi::xml_node element = AppendElement(parent, name);
    element.text().set(text.toUtf8().constData());
    return element;
}

// Builds, for example, a VendorRef element holding one FullName child with the given name as its
// text.
pugi::xml_node AppendRef(pugi::xml_node parent, const QString& name, const QString& fullName) {
    pugi::xml_node ref = AppendElement(parent, name);
    AppendElement(ref, QStringLiteral("FullName"), fullName);
    return ref;
}

RequestDocument::RequestDocument() : doc_(std::make_unique<pugi::xml_document>()) {}

bool RequestDocument::Parse(const QString& text) {
    auto fresh = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = text.toUtf8();
    // parse_declaration and parse_pi keep the xml declaration and the qbxml processing instruction
    // as nodes, so Text writes them back; parse_default alone would drop them.
    const pugi::xml_parse_result parsed = fresh->load_buffer(
        bytes.constData(), bytes.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_pi,
        pugi::encoding_utf8);
    if (!parsed) return false;
    // The new document replaces the old one only after a successful parse, so a failure keeps the
    // previous document.
    doc_ = std::move(fresh);
    return true;
}

void RequestDocument::Reset(const QString& version) {
    const QString envelope =
        QStringLiteral("<?xml version=\"1.0\" ?>\n<?qbxml version=\"%1\"?>\n<QBXML>\n</QBXML>\n")
            .arg(version);
    if (!Parse(envelope))
        throw LinkError(
            QStringLiteral("The request envelope for qbXML version %1 is not valid XML.").arg(version));
}

void RequestDocument::Load(const QString& text) {
    if (!Parse(text)) throw LinkError(QStringLiteral("A request kept for sending again is not valid XML."));
}

// A child call on a null node returns a null node, so a path with any missing step ends as null;
// Find({"QBXMLMsgsRq"}) gives the message element.
pugi::xml_node RequestDocument::Find(std::initializer_list<const char*> names) const {
    pugi::xml_node node = Root();
    for (const char* name : names) node = node.child(name);
    return node;
}

QString RequestDocument::Text() const {
    std::ostringstream out;
    doc_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

ResponseDocument::ResponseDocument() : doc_(std::make_unique<pugi::xml_document>()) {}

// Parsed with parse_default only, so the response's declaration and processing instructions are
// not kept as nodes; the raw text is stored separately in text_.
void ResponseDocument::Load(const QString& text) {
    auto fresh = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = text.toUtf8();
    const pugi::xml_parse_result parsed =
        fresh->load_buffer(bytes.constData(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw LinkError(
            QStringLiteral(
                "The response of the accounting package is not well-formed XML: %1 (at offset %2).")
                .arg(QString::fromUtf8(parsed.description()))
                .arg(parsed.offset));
    doc_ = std::move(fresh);
    text_ = text;
}

void ResponseDocument::Clear() {
    doc_ = std::make_unique<pugi::xml_document>();
    text_.clear();
}

pugi::xml_node ResponseDocument::ResponseElement(const QString& name) const {
    return doc_->document_element().child("QBXMLMsgsRs").child(name.toUtf8().constData());
}

}  // namespace tarvolaqb
