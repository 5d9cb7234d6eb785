/*
 * Finds the control of a window that a message refers to, and gives it the focus once the message
 * box is answered. fieldNamed makes two passes over the controls in declaration order: first by
 * the bound variable's name, then by a label, which is either a visible prompt right before the
 * control or the control's own text. In each pass, the first match that can take the focus wins.
 */
#include "runtime/ui/field_message.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/ui/control.h"
#include "runtime/ui/control_kind.h"
#include "runtime/ui/text_match.h"
#include "runtime/ui/window.h"

namespace rt::ui {

namespace {

// A label as a person reads it: no accelerator, no trailing ":", capitals.
std::string label(std::string_view text) {
    // For example, "&Kategorija: " becomes "KATEGORIJA", and repeated trailing colons and blanks
    // are all stripped.
    std::string shown(rt::trim(withoutAccelerator(text)));
    while (!shown.empty() && (shown.back() == ':' || shown.back() == ' ')) {
        shown.pop_back();
    }
    return rt::upper(shown);
}

} // namespace

int fieldNamed(Window& window, std::string_view name) {
    const ControlTree tree = window.tree();
    // The control that takes the focus for a field: itself, or an option's chosen radio.
    const auto focusFor = [&](const ControlState& control) {
        // An option is not focused itself. Its first radio that is a tab stop takes the focus,
        // which by isTabStop is the chosen radio, or else the first radio of the group.
        if (control.kind == ControlKind::Option) {
            for (const auto* radio : tree.children(control.id)) {
                if (radio->kind == ControlKind::Radio && tree.isTabStop(*radio)) {
                    return radio->id;
                }
            }
            return 0;
        }
        // Any other control counts only if it takes the focus and is visible and enabled; 0 means
        // the search goes on.
        return takesFocus(control.kind) && tree.visible(control) && tree.enabled(control)
                   ? control.id
                   : 0;
    };
    // The wanted name is trimmed and made upper case, while the binding name is only made upper
    // case, so "da:spol" matches "DA:SPOL".
    const std::string wanted = rt::upper(rt::trim(name));
    for (const auto* control : tree.ordered()) {
        const Control* own = window.find(control->id);
        if (own != nullptr && own->hasBinding() && rt::upper(own->binding().name) == wanted) {
            if (const int id = focusFor(*control); id != 0) {
                return id;
            }
        }
    }
    const std::string wantedLabel = label(name);
    bool afterPrompt = false;
    for (const auto* control : tree.ordered()) {
        if (control->kind == ControlKind::Prompt) {
            // A hidden prompt labels nothing, and a visible one labels only the single control
            // that follows it.
            afterPrompt = tree.visible(*control) && label(control->text) == wantedLabel;
            continue;
        }
        if (afterPrompt || label(control->text) == wantedLabel) {
            if (const int id = focusFor(*control); id != 0) {
                return id;
            }
        }
        afterPrompt = false; // a prompt stands for the control declared right after it
    }
    return 0;
}

int messageAbout(std::string_view field, std::string_view text, std::string_view caption, Icon icon,
                 int buttons) {
    // The message box is answered before the focus moves, and its answer is returned unchanged.
    const int answer = message(text, caption, icon, buttons);
    if (Window* window = Window::target()) {
        // Without a target window or a matching field, the focus stays where it is.
        if (const int control = fieldNamed(*window, field); control != 0) {
            window->select(control);
        }
    }
    return answer;
}

} // namespace rt::ui
