#pragma once

// What a person is told when the text typed into an entry, a spin box or a combo is not taken:
// its picture reads no number, date, time or pattern from it, or the number lies outside what
// the field holds. A number field never drops a typed letter without a word, a number that
// the field cannot show is told with what the field takes, and a date that does not exist
// (or lies after today where the field takes none) is named for what is wrong with it.

#include "runtime/core/date_check.h"
#include "runtime/ui/binding.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt::ui {

// The message (cp1250, "|" between lines) for the text `typed` that the control refused;
// `field` is its prompt as shown ("Datum rođenja:"), empty when it has none. Empty for a text
// picture, which refuses nothing. `dates` is what a date field takes beyond the dates that
// exist. `range` is what the field's type holds, for a number the picture reads but the type
// cannot hold.
std::string refusalMessage(std::string_view field, std::string_view typed, std::string_view picture,
                           rt::DateBound dates = rt::DateBound::Any,
                           std::optional<NumberRange> range = std::nullopt);

// The caption of that message.
inline constexpr std::string_view refusalCaption = "Neispravan unos";

} // namespace rt::ui
