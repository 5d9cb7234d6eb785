#pragma once

// A message about one field of the window that asks, such as a check's "Spol nije unesen...":
// once it is answered, that field has the focus, so that the person mends it where the
// message points instead of finding it from the button that ran the check.

#include "runtime/ui/message_box.h"

#include <string_view>

namespace rt::ui {

class Window;

// The field a message names in the window: the control shown and enabled whose variable has
// that name ("DA:SPOL"), else the one that its prompt or its own text labels so ("Spol",
// "Kategorija:"; "&", a trailing ":" and letter case ignored); 0 when there is none.
int fieldNamed(Window& window, std::string_view name);

// Shows the message as `message` does; once it is answered the calling thread's open window
// gives the field named `field` the focus (nothing when it has none such).
int messageAbout(std::string_view field, std::string_view text, std::string_view caption = {},
                 Icon icon = Icon::Exclamation, int buttons = button::ok);

} // namespace rt::ui
