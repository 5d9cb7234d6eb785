/*
 * Looks up XML elements and attributes by the part of their name after the first colon, so
 * prefixed and unprefixed names match alike, and parses one part's text with pugixml, turning a
 * parse failure into an AutomationError.
 */
#include "runtime/automation/xml_parts.h"

#include "runtime/automation/value.h"

namespace rt::automation::xml {

std::string_view localName(std::string_view name) {
    // Only the first colon counts: "a:b:c" gives "b:c", and a name without a colon is returned
    // whole.
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view localName(const pugi::xml_node& node) {
    return localName(std::string_view(node.name()));
}

// Only direct children are searched, never deeper descendants.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node item : node.children()) {
        if (localName(item) == name) {
            return item;
        }
    }
    return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute item : node.attributes()) {
        if (localName(std::string_view(item.name())) == name) {
            return item;
        }
    }
    return {};
}

pugi::xml_document parsePart(const std::string& text, const std::string& entry,
                             std::string_view file) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        throw AutomationError("The " + std::string(file) + " part \"" + entry + "\" is damaged");
    }
    return document;
}

} // namespace rt::automation::xml
