/*
 * Builds message box specifications, either from a bit mask of standard buttons or from button
 * texts separated by '|'. Both builders fill in the buttons first and then work out from them
 * which button Escape chooses. message shows the box through ask and returns the choice ask
 * reports.
 */
#include "runtime/ui/message_box.h"

#include "runtime/core/croatian_case.h"
#include "runtime/ui/request_wait.h"
#include "runtime/ui/text_match.h"

#include <algorithm>
#include <array>

namespace rt::ui {

namespace {

struct StandardButton {
    int value;
    const char* label;
};

// This is the order buttons appear in a box built from a mask. These labels are also what
// isStandardButton compares against.
constexpr std::array standardButtons{
    StandardButton{button::ok, "OK"},         StandardButton{button::yes, "&Yes"},
    StandardButton{button::no, "&No"},        StandardButton{button::abort, "&Abort"},
    StandardButton{button::retry, "&Retry"},  StandardButton{button::ignore, "&Ignore"},
    StandardButton{button::cancel, "Cancel"}, StandardButton{button::help, "&Help"},
};

// Returns the index of the first button for which holds is true, or -1 if there is none.
int indexWhere(const std::vector<MessageButton>& buttons, auto&& holds) {
    const auto found = std::find_if(buttons.begin(), buttons.end(), holds);
    return found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
}

// After blanks and the accelerator are removed, the letters raised to capitals and hyphens
// dropped, accepts NE, NO and ODUSTANI.
bool saysNo(const MessageButton& button) {
    std::string word = rt::upper(withoutBlanksAndAccelerator(button.label));
    std::erase(word, '-');
    return word == "NE" || word == "NO" || word == "ODUSTANI";
}

} // namespace

int escapeButtonIndex(const std::vector<MessageButton>& buttons) {
    // The order of choice is a standard Cancel, then a standard No, then any button whose text
    // says no, then the only button of a one-button box; otherwise -1. A button with the cancel
    // value but a relabelled text is not standard, so the first pass skips it.
    for (const int value : {button::cancel, button::no}) {
        const int standard = indexWhere(buttons, [value](const MessageButton& button) {
            return button.value == value && isStandardButton(button);
        });
        if (standard >= 0) {
            return standard;
        }
    }
    const int no = indexWhere(buttons, saysNo);
    if (no >= 0) {
        return no;
    }
    return buttons.size() == 1 ? 0 : -1;
}

bool isStandardButton(const MessageButton& button) {
    for (const auto& standard : standardButtons) {
        // Both the value and the exact label must match, so a custom "&Yes" carrying another value
        // is not standard.
        if (standard.value == button.value && button.label == standard.label) {
            return true;
        }
    }
    return false;
}

MessageBoxSpec messageBoxSpec(std::string_view text, std::string_view caption, Icon icon,
                              int buttons, int defaultButton) {
    MessageBoxSpec box{std::string(text), std::string(caption), icon, {}, 0};
    // Only the low 8 bits are checked; a mask with none of them set shows a single OK button.
    if ((buttons & 0xFF) == 0) {
        buttons = button::ok;
    }
    for (const auto& standard : standardButtons) {
        if ((buttons & standard.value) != 0) {
            // Example: button::yes | button::no with default button::no gives [Yes, No],
            // defaultIndex 1 and escapeIndex 1. A default that is not among the shown buttons
            // leaves defaultIndex at 0.
            if (standard.value == defaultButton) {
                box.defaultIndex = static_cast<int>(box.buttons.size());
            }
            box.buttons.push_back(MessageButton{standard.label, standard.value});
        }
    }
    box.escapeIndex = escapeButtonIndex(box.buttons);
    return box;
}

MessageBoxSpec messageBoxSpec(std::string_view text, std::string_view caption, Icon icon,
                              std::string_view buttonTexts, int defaultButton) {
    MessageBoxSpec box{std::string(text), std::string(caption), icon, {}, 0};
    std::size_t start = 0;
    // Custom buttons take the values 1, 2, 3 and so on in text order, and empty text still makes
    // one button with an empty label. "Da|Ne" gives Da=1 and Ne=2, and Escape chooses Ne through
    // saysNo.
    int position = 1;
    while (true) {
        const auto bar = buttonTexts.find('|', start);
        const auto label = buttonTexts.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        box.buttons.push_back(MessageButton{std::string(label), position});
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
        ++position;
    }
    // An out-of-range default leaves the first button as the default.
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(box.buttons.size())) {
        box.defaultIndex = defaultButton - 1;
    }
    box.escapeIndex = escapeButtonIndex(box.buttons);
    return box;
}

int message(std::string_view text, std::string_view caption, Icon icon, int buttons,
            int defaultButton) {
    return ask(messageBoxSpec(text, caption, icon, buttons, defaultButton)).choice;
}

int message(std::string_view text, std::string_view caption, Icon icon,
            std::string_view buttonTexts, int defaultButton) {
    return ask(messageBoxSpec(text, caption, icon, buttonTexts, defaultButton)).choice;
}

} // namespace rt::ui
