#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// One element of an XML document as plain data: its name, its attributes in document order,
// its text (the concatenated character data directly inside it) and its child elements.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<XmlElement> children;

    const std::string* attribute(std::string_view n) const;
    // Every element of that name below this one (not this one), in document order.
    void findAll(std::string_view n, std::vector<const XmlElement*>& out) const;
};

// Reads a document. Document type definitions are not processed and no entity is expanded but
// XML's five and character references, so a document cannot make the reader fetch or grow
// anything. Nesting deeper than `maxDepth` is refused. On failure `error` says what and where
// (the byte offset).
std::optional<XmlElement> parseXml(std::string_view text, std::string& error, int maxDepth = 256);

} // namespace sc
