#pragma once

// A declared field of a record buffer as the windows show and read it: the text through a
// picture (list cells, entry fields) and a control binding for the field.

#include "runtime/core/picture.h"
#include "runtime/data/declaration.h"
#include "runtime/ui/binding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pattern {

// The field's value shown through the picture (none: as the value reads); element 0.
std::string showField(const rt::data::FieldDeclaration& field, const std::byte* record,
                      std::string_view picture);
// The same through a picture parsed once (a list's column: rt::parsePicture of its picture).
std::string showField(const rt::data::FieldDeclaration& field, const std::byte* record,
                      const std::optional<rt::Picture>& picture);

// What a text field keeps of the blanks around a typed text.
enum class TypedBlanks : std::uint8_t {
    Kept,    // the text as typed (a multi-line text)
    Dropped, // without leading and trailing blanks (a name, a place, an address, a code)
};

// A binding of a control to the field in `record` (a thread's record buffer, which stays in
// place while the thread lives). A typed text that does not fit the picture or the field's
// range leaves the field as it was.
rt::ui::Binding fieldBinding(const rt::data::FieldDeclaration& field, std::byte* record,
                             TypedBlanks blanks = TypedBlanks::Kept);

} // namespace pattern
