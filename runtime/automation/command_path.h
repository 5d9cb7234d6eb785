#pragma once

// The dotted names that a program hands to an automation container:
//
//   Application.Workbooks.Open("C:\dir\a.xlsx")
//   Cells(3,2).Select
//   Application.ActiveDocument.PrintOut(1,0,0,,,,,2,,,0,1,,)
//
// A path is a chain of elements joined by dots; an element is a name with an optional list
// of arguments in parentheses. An argument is a number (optional minus sign, digits, an
// optional decimal point), a text in double quotes (a double quote inside written twice),
// the word True or False, an object reference text that a read answered (see
// ObjectReferences), or nothing at all (a place left empty). Blanks may stand around every
// token. Texts are Windows-1250 bytes.

#include "runtime/automation/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt::automation {

// One argument as written: either a value (number, text, truth, empty place) or the text
// of an object reference, resolved when the path is evaluated.
struct PathArgument {
    Value value;
    std::string reference; // non-empty for an object reference

    bool isReference() const { return !reference.empty(); }
};

struct PathElement {
    std::string name;    // lower case
    std::string written; // as written, for messages
    bool hasParentheses = false;
    std::vector<PathArgument> arguments;
};

struct CommandPath {
    std::vector<PathElement> elements;
};

// Parses a dotted name; throws AutomationError with the position of what it cannot read.
CommandPath parseCommandPath(std::string_view text);

// Whether a name is an object reference text ("Object#12").
bool isReferenceName(std::string_view name) noexcept;

} // namespace rt::automation
