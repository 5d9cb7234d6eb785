/*
 * Gives each event kind its enumerator's name as a fixed string.
 */
#include "runtime/ui/event.h"

namespace rt::ui {

std::string_view eventName(EventKind kind) noexcept {
    // Every returned view points at a string literal, so it stays valid for the whole run.
    switch (kind) {
    case EventKind::OpenWindow:
        return "OpenWindow";
    case EventKind::CloseWindow:
        return "CloseWindow";
    case EventKind::GainFocus:
        return "GainFocus";
    case EventKind::Sized:
        return "Sized";
    case EventKind::Accepted:
        return "Accepted";
    case EventKind::Selected:
        return "Selected";
    case EventKind::NewSelection:
        return "NewSelection";
    case EventKind::ScrollUp:
        return "ScrollUp";
    case EventKind::ScrollDown:
        return "ScrollDown";
    case EventKind::PageUp:
        return "PageUp";
    case EventKind::PageDown:
        return "PageDown";
    case EventKind::ScrollTop:
        return "ScrollTop";
    case EventKind::ScrollBottom:
        return "ScrollBottom";
    case EventKind::ScrollDrag:
        return "ScrollDrag";
    case EventKind::HeaderPressed:
        return "HeaderPressed";
    case EventKind::AlertKey:
        return "AlertKey";
    case EventKind::Rejected:
        return "Rejected";
    case EventKind::Timer:
        return "Timer";
    case EventKind::TabChanging:
        return "TabChanging";
    case EventKind::Expanded:
        return "Expanded";
    case EventKind::Contracted:
        return "Contracted";
    case EventKind::User:
        return "User";
    }
    // A value outside the listed enumerators, which the uint8_t underlying type allows, falls
    // through the switch to "?".
    return "?";
}

} // namespace rt::ui
