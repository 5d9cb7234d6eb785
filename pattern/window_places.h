#pragma once

// Where windows that keep their place were last put during this run of the program: one
// place per window name, shared by all threads, kept in memory only.

#include "runtime/ui/geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace pattern {

// The window's last place (x and y of the rectangle); none before it was first placed.
std::optional<rt::ui::Rect> lastPlace(std::string_view window);

// Remembers where the window now stands.
void rememberPlace(const std::string& window, rt::ui::Rect rect);

} // namespace pattern
