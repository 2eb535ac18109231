/*
 * Turns XML text into a tree of plain XmlElement values. parseXml lets pugixml parse the whole
 * text, then convert copies the nodes recursively, so the result does not depend on the parser's
 * document. Either stage can fail, and then the caller gets no tree, only the error text.
 */
#include "platform/core/Xml.h"

#include <pugixml.hpp>

namespace sc {

const std::string* XmlElement::attribute(std::string_view n) const {
    for (auto& [k, v] : attributes)
        if (k == n) return &v;
    return nullptr;
}

// Adds each match before searching inside it, which gives document order. The pointers go into
// this tree and hold only while its child vectors are unchanged.
void XmlElement::findAll(std::string_view n, std::vector<const XmlElement*>& out) const {
    for (const XmlElement& c : children) {
        if (c.name == n) out.push_back(&c);
        c.findAll(n, out);
    }
}

namespace {

// The root counts as depth 1, so maxDepth 256 accepts 256 levels and refuses the 257th, which also
// bounds this recursion.
bool convert(const pugi::xml_node& from, XmlElement& to, int depth, int maxDepth, std::string& error) {
    if (depth > maxDepth) {
        error = "elements nested deeper than " + std::to_string(maxDepth) + " levels at byte " +
                std::to_string(from.offset_debug());
        return false;
    }
    to.name = from.name();
    for (const pugi::xml_attribute& a : from.attributes()) to.attributes.emplace_back(a.name(), a.value());
    for (const pugi::xml_node& c : from.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            // Text around a child is joined: "a<b/>c" gives "ac".
            to.text += c.value();
        } else if (c.type() == pugi::node_element) {
            to.children.emplace_back();
            if (!convert(c, to.children.back(), depth + 1, maxDepth, error)) return false;
        }
    }
    return true;
}

} // namespace

std::optional<XmlElement> parseXml(std::string_view text, std::string& error, int maxDepth) {
    pugi::xml_document doc;
    // No parse_doctype: the document type is skipped, never read for entity declarations.
    const unsigned flags = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), flags);
    if (!r) {
        error = std::string(r.description()) + " at byte " + std::to_string(r.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return std::nullopt;
    }
    XmlElement out;
    if (!convert(root, out, 1, maxDepth, error)) return std::nullopt;
    return out;
}

} // namespace sc
