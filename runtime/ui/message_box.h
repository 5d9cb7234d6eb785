#pragma once

// Message boxes. The text uses "|" for a new line. Buttons are either a set of standard
// buttons (the sum of their values; the box answers the value of the button pressed) or a
// "|" list of button texts (the box answers the position of the button, from 1).

#include "runtime/ui/requests.h"

#include <string_view>

namespace rt::ui {

namespace button {
inline constexpr int ok = 1;
inline constexpr int yes = 2;
inline constexpr int no = 4;
inline constexpr int abort = 8;
inline constexpr int retry = 16;
inline constexpr int ignore = 32;
inline constexpr int cancel = 64;
inline constexpr int help = 128;
} // namespace button

// `defaultButton` is a button's value; 0 or a value not in the set makes the first button
// the default. No buttons at all gives OK.
int message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
            int buttons = button::ok, int defaultButton = 0);

// `buttonTexts` such as "---DA---|---NE---"; `defaultButton` a position (1 = first).
int message(std::string_view text, std::string_view caption, Icon icon,
            std::string_view buttonTexts, int defaultButton = 1);

// The button that Esc presses (MessageBoxSpec::escapeIndex) among these: the standard Cancel,
// else the standard No, else a text button that reads "NE", "NO" or "ODUSTANI" once its
// blanks, "&" and dashes are left out ("---NE---", " -NE- "), else the only button; -1 when
// none of these is there.
int escapeButtonIndex(const std::vector<MessageButton>& buttons);

// Whether the button is one of the standard set with its standard label ("&Yes" for yes): a
// backend may show such a button with its toolkit's own (translated) text.
bool isStandardButton(const MessageButton& button);

// The box as the backend receives it (exposed for tests of the layout).
MessageBoxSpec messageBoxSpec(std::string_view text, std::string_view caption, Icon icon,
                              int buttons, int defaultButton);
MessageBoxSpec messageBoxSpec(std::string_view text, std::string_view caption, Icon icon,
                              std::string_view buttonTexts, int defaultButton);

} // namespace rt::ui
