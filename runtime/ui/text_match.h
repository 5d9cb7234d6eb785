#pragma once

// How user-visible texts are compared when a test or a backend looks for them.

#include <string>
#include <string_view>

namespace rt::ui {

// The text as shown: "&" marks the accelerator and is dropped ("&&" shows one "&").
std::string withoutAccelerator(std::string_view text);

// The accelerator character of a text (the one after a single "&"), 0 when none.
char acceleratorOf(std::string_view text) noexcept;

// The text without "&" and blanks, for matching button texts ("---DA---", " -NE- ").
std::string withoutBlanksAndAccelerator(std::string_view text);

// A message's lines: "|" starts a new line.
std::string messageLines(std::string_view text);

} // namespace rt::ui
