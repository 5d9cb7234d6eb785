#pragma once

// The number of a postcard coordinate set or a label sheet is 1 or more: the copies never
// store a set under 0, and neither do the forms of a new set. A 0 (or less) typed into the
// number field is refused there, with the runtime's words for a number below a field's range.

#include "pattern/form.h"

#include <cstdint>
#include <string_view>

namespace correspondence {

// True when `number` may be stored; else tells it (the field named by `name`, "Šifra" in
// UTF-8), puts the focus on `field` and answers false.
bool setNumberAboveZero(pattern::Form& form, std::string_view field, std::string_view name,
                        std::int64_t number);

} // namespace correspondence
