/*
 * Decides which tab of which sheet a key chooses. tabChoiceForKey first matches Alt with a letter
 * or digit against the accelerators of the tabs of every shown, enabled sheet. Otherwise it reads
 * the key as a step forward or back: a Ctrl key, or an arrow when the sheet itself has the focus.
 * It then finds the sheet around the focus and moves round among that sheet's shown, enabled tabs.
 * Tab places are the tree's tabIndex values, compared with the sheet's current choice.
 */
#include "runtime/ui/sheet_keys.h"

#include "runtime/ui/keys.h"
#include "runtime/ui/text_match.h"

#include <cctype>
#include <vector>

namespace rt::ui {

namespace {

// The sheet that the focused control lies on (or is), else the window's first sheet shown.
const ControlState* sheetOfFocus(const ControlTree& tree, int focus) {
    // Walks from the focused control up through its parents, so a control inside a tab finds the
    // sheet that holds it. A hidden sheet is passed over and the walk goes on upward.
    for (const ControlState* control = tree.find(focus); control != nullptr;
         control = tree.find(control->parent)) {
        if (control->kind == ControlKind::Sheet && tree.visible(*control)) {
            return control;
        }
    }
    for (const auto* control : tree.ordered()) {
        if (control->kind == ControlKind::Sheet && tree.visible(*control) &&
            tree.enabled(*control)) {
            return control;
        }
    }
    return nullptr;
}

// The tabs of the sheet that a person can choose: shown and enabled.
std::vector<const ControlState*> choosableTabs(const ControlTree& tree, const ControlState& sheet) {
    std::vector<const ControlState*> tabs;
    for (const auto* control : tree.children(sheet.id)) {
        // Tests the tab's own hidden and enabled flags, whereas sheets are tested through
        // tree.visible and tree.enabled.
        if (control->kind == ControlKind::Tab && !control->hidden && control->enabled) {
            tabs.push_back(control);
        }
    }
    return tabs;
}

std::optional<TabChoice> stepped(const ControlTree& tree, const ControlState& sheet, bool forward) {
    const auto tabs = choosableTabs(tree, sheet);
    if (tabs.empty()) {
        return std::nullopt;
    }
    const long count = static_cast<long>(tabs.size());
    long at = -1;
    // When the chosen tab is hidden or disabled, at stays -1, and either direction then lands on
    // the first choosable tab.
    for (long i = 0; i < count; ++i) {
        if (tree.tabIndex(*tabs[static_cast<std::size_t>(i)]) == sheet.choice) {
            at = i;
        }
    }
    // Adding count before the second modulo keeps a step back from the first tab in range. With 3
    // tabs and at = 0, (0 - 1) % 3 is -1, plus 3 is 2, and 2 % 3 is 2: the last tab.
    const long next = at < 0 ? 0 : ((at + (forward ? 1 : -1)) % count + count) % count;
    const int place = tree.tabIndex(*tabs[static_cast<std::size_t>(next)]);
    // With one choosable tab that is already chosen, the step lands on it again, and no choice is
    // answered.
    if (place == sheet.choice) {
        return std::nullopt;
    }
    return TabChoice{sheet.id, place};
}

std::optional<TabChoice> byAccelerator(const ControlTree& tree, int plain) {
    for (const auto* sheet : tree.ordered()) {
        if (sheet->kind != ControlKind::Sheet || !tree.visible(*sheet) || !tree.enabled(*sheet)) {
            continue;
        }
        for (const auto* tab : choosableTabs(tree, *sheet)) {
            // Sheets are searched in tree order, and the first matching tab wins. The accelerator
            // is uppercased to meet plain, which isAcceleratorKey lets through only as 'A' to 'Z'
            // or a digit.
            const char accelerator = acceleratorOf(tab->text);
            if (accelerator != 0 &&
                std::toupper(static_cast<unsigned char>(accelerator)) == plain) {
                return TabChoice{sheet->id, tree.tabIndex(*tab)};
            }
        }
    }
    return std::nullopt;
}

bool isAcceleratorKey(int code) {
    const int plain = key::base(code);
    // Alt with Shift still counts; Alt with Ctrl does not.
    return key::hasAlt(code) && !key::hasCtrl(code) &&
           ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9'));
}

// Ctrl+Tab and Ctrl+PgDn step forward, Ctrl+Shift+Tab and Ctrl+PgUp back (PgDn and PgUp not
// on a list, which pages with them).
std::optional<bool> ctrlStep(int code, bool onList) {
    const int plain = key::base(code);
    if (!key::hasCtrl(code) || key::hasAlt(code)) {
        return std::nullopt;
    }
    if (plain == key::tab) {
        return !key::hasShift(code);
    }
    // Ctrl+Shift with PgUp or PgDn steps nowhere, unlike Ctrl+Shift+Tab.
    if (!key::hasShift(code) && !onList && (plain == key::pgDn || plain == key::pgUp)) {
        return plain == key::pgDn;
    }
    return std::nullopt;
}

// On the sheet itself the arrows step to the next tab or back.
std::optional<bool> arrowStep(int code, bool onSheet) {
    // The whole code is compared, so an arrow held with any modifier does not step.
    if (onSheet && code == key::right) {
        return true;
    }
    if (onSheet && code == key::left) {
        return false;
    }
    return std::nullopt;
}

// Whether the key steps to the next tab (true) or back (false), if it steps at all.
std::optional<bool> tabStepOfKey(const ControlTree& tree, int focus, int code) {
    const ControlState* focused = tree.find(focus);
    const bool onSheet = focused != nullptr && focused->kind == ControlKind::Sheet;
    const bool onList = focused != nullptr && focused->kind == ControlKind::List;
    if (const std::optional<bool> forward = ctrlStep(code, onList)) {
        return forward;
    }
    return arrowStep(code, onSheet);
}

} // namespace

std::optional<TabChoice> tabChoiceForKey(const ControlTree& tree, int focus, int code) {
    // An accelerator key never falls back to stepping: when no tab has that accelerator, the key
    // chooses nothing.
    if (isAcceleratorKey(code)) {
        return byAccelerator(tree, key::base(code));
    }
    const std::optional<bool> forward = tabStepOfKey(tree, focus, code);
    if (!forward) {
        return std::nullopt;
    }
    const ControlState* sheet = sheetOfFocus(tree, focus);
    // A disabled sheet found from the focus stops the step; no other sheet is tried.
    if (sheet == nullptr || !tree.enabled(*sheet)) {
        return std::nullopt;
    }
    return stepped(tree, *sheet, *forward);
}

} // namespace rt::ui
