#pragma once

// What a person is told when the text typed into an entry, a spin box or a combo is not taken:
// its picture reads no number, date, time or pattern from it, or the number lies outside what
// the field holds. A number field never drops a typed letter without a word, and a date that
// does not exist is named for what is wrong with it.

#include <string>
#include <string_view>

namespace rt::ui {

// The message (cp1250, "|" between lines) for the text `typed` that the control refused;
// `field` is its prompt as shown ("Datum rođenja:"), empty when it has none. Empty for a text
// picture, which refuses nothing.
std::string refusalMessage(std::string_view field, std::string_view typed,
                           std::string_view picture);

// The caption of that message.
inline constexpr std::string_view refusalCaption = "Neispravan unos";

} // namespace rt::ui
