#pragma once

// The 38 numbered standard messages: caption, text, icon, buttons and what follows the answer,
// as data. STANDARDWARNING (standard_warning.h) fills them in and shows them; this part only
// composes a message, so that every text can be checked without a window.

#include "runtime/ui/requests.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The values that one message is composed of. `errorText` is ERRORTEXT, the last error
// described as text and code, exactly 150 characters padded with blanks; `errorCode` is the
// code that it describes (CURRENTERRORCODE). Texts are Windows-1250.
struct MessageValues {
    std::string_view text1;
    std::string_view text2;
    std::string_view errorText;
    int errorCode = 0;
};

// A message ready to be shown. `buttons` is the sum of the standard button values and
// `defaultButton` one of them (runtime/ui/message_box.h).
struct ComposedMessage {
    std::string caption;
    std::string text;
    rt::ui::Icon icon = rt::ui::Icon::Exclamation;
    int buttons = 0;
    int defaultButton = 0;
    // When set, the program ends after the box with this last message...
    std::optional<std::string> haltText;
    // ...unless the user answered with this button (0: whatever the answer).
    int continueAnswer = 0;
    // False for the messages whose answer means nothing to their callers (34 to 36).
    bool answerMatters = true;
};

inline constexpr int firstStandardMessage = 1;
inline constexpr int lastStandardMessage = 38;

// Message `id` composed of the values; nothing for an id outside 1 to 38.
std::optional<ComposedMessage> composeStandardMessage(int id, const MessageValues& values);

} // namespace services
