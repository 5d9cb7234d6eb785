#pragma once

// Reading the XML parts of the office files (.docx and .xlsx): elements and attributes are
// found by their local names, whatever namespace prefix a file gives them ("w:val" and "val"
// alike).

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace rt::automation::xml {

// The part of a name after its prefix.
std::string_view localName(std::string_view name);
std::string_view localName(const pugi::xml_node& node);

// The first child element by local name; an empty node when there is none.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name);

// The attribute by local name; an empty attribute when there is none.
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name);

// Calls `visit` with each child element of the local name.
template <typename Visit>
void eachChild(const pugi::xml_node& node, std::string_view name, Visit visit) {
    for (pugi::xml_node item : node.children()) {
        if (localName(item) == name) {
            visit(item);
        }
    }
}

// Parses the part `entry` of a file; throws AutomationError naming the part of the `file`
// ("workbook", "document") when it is damaged.
pugi::xml_document parsePart(const std::string& text, const std::string& entry,
                             std::string_view file);

} // namespace rt::automation::xml
