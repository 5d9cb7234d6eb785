#include "pattern/lookup_button_order.h"

#include "runtime/ui/window.h"

#include <optional>

namespace pattern {

namespace {

using rt::ui::Control;
using rt::ui::ControlKind;

bool isLookupButton(const Control& control) {
    return control.kind() == ControlKind::Button && control.text() == "...";
}

bool takesTypedValue(const Control& control) {
    return control.kind() == ControlKind::Entry || control.kind() == ControlKind::Spin ||
           control.kind() == ControlKind::Combo;
}

// How far right of the entry's end the button starts, in window units, when it stands beside
// it on its line (in the same group or tab); none otherwise.
std::optional<int> gapBeside(const Control& entry, const Control& button) {
    constexpr int widestGap = 8;
    const rt::ui::Rect field = entry.rect();
    const rt::ui::Rect at = button.rect();
    const int gap = at.x - (field.x + field.width);
    const bool sameLine = at.y < field.y + field.height && field.y < at.y + at.height;
    if (entry.state().parent != button.state().parent || !sameLine || gap < -1 || gap > widestGap) {
        return std::nullopt;
    }
    return gap;
}

} // namespace

void placeLookupButtonsAfterTheirEntries(rt::ui::Window& window) {
    const std::vector<int> declared = window.controlIds();
    for (const int id : declared) {
        const Control& button = window.control(id);
        if (!isLookupButton(button)) {
            continue;
        }
        int nearest = 0;
        int nearestGap = 0;
        for (const int other : declared) {
            const Control& entry = window.control(other);
            if (!takesTypedValue(entry)) {
                continue;
            }
            if (const auto gap = gapBeside(entry, button);
                gap && (nearest == 0 || *gap < nearestGap)) {
                nearest = other;
                nearestGap = *gap;
            }
        }
        if (nearest != 0) {
            window.placeAfter(id, nearest);
        }
    }
}

} // namespace pattern
