#include "runtime/qt/layout_check/accelerator_clashes.h"

#include "runtime/core/croatian_case.h"
#include "runtime/ui/control_tree.h"
#include "runtime/ui/text_match.h"

#include <map>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::ControlState;

namespace {

bool carriesAccelerator(ControlKind kind) {
    switch (kind) {
    case ControlKind::Prompt:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::Radio:
    case ControlKind::Group:
    case ControlKind::Tab:
    case ControlKind::Menu:
    case ControlKind::Item:
        return true;
    default:
        return false;
    }
}

constexpr int windowKeys = 0;
constexpr int noKeys = -1;

// Where the control's accelerator counts: with Alt in the window (windowKeys; the menus of the
// menu bar too), among the items of its menu (the menu's id), or nowhere (noKeys: on the
// toolbar).
int scopeOf(const rt::ui::ControlTree& tree, const ControlState& control) {
    if (control.parent == rt::ui::menuBarParent) {
        return windowKeys;
    }
    if (const ControlState* parent = control.parent > 0 ? tree.find(control.parent) : nullptr;
        parent != nullptr && parent->kind == ControlKind::Menu) {
        return parent->id;
    }
    return tree.onBars(control) ? noKeys : windowKeys;
}

// The tab chosen for each sheet that the control lies in (a tab itself shows with its sheet).
std::map<int, int> tabsAround(const rt::ui::ControlTree& tree, const ControlState& control) {
    std::map<int, int> tabs;
    const ControlState* at =
        control.kind == ControlKind::Tab ? tree.find(control.parent) : &control;
    while (at != nullptr && at->parent > 0) {
        const ControlState* parent = tree.find(at->parent);
        if (parent != nullptr && parent->kind == ControlKind::Tab) {
            tabs[parent->parent] = parent->id;
        }
        at = parent;
    }
    return tabs;
}

// Declared hidden, itself or a control around it: its accelerator reaches nothing.
bool hidden(const rt::ui::ControlTree& tree, const ControlState& control) {
    for (const ControlState* at = &control; at != nullptr;
         at = at->parent > 0 ? tree.find(at->parent) : nullptr) {
        if (at->hidden) {
            return true;
        }
    }
    return false;
}

// Both can show at once: no sheet holds them on different tabs.
bool showTogether(const std::map<int, int>& first, const std::map<int, int>& second) {
    for (const auto& [sheet, tab] : first) {
        const auto other = second.find(sheet);
        if (other != second.end() && other->second != tab) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<AcceleratorClash> acceleratorClashes(const std::vector<ControlState>& controls) {
    std::vector<const ControlState*> ordered;
    for (const ControlState& control : controls) {
        ordered.push_back(&control);
    }
    const rt::ui::ControlTree tree(ordered);
    struct Holder {
        const ControlState* control;
        std::string letter;
        int scope;
        std::map<int, int> tabs;
    };
    std::vector<Holder> holders;
    for (const ControlState* control : tree.ordered()) {
        const char letter = rt::ui::acceleratorOf(control->text);
        const int scope = scopeOf(tree, *control);
        if (letter != 0 && letter != ' ' && carriesAccelerator(control->kind) && scope != noKeys &&
            !hidden(tree, *control)) {
            holders.push_back(
                {control, rt::upper(std::string(1, letter)), scope, tabsAround(tree, *control)});
        }
    }
    std::vector<AcceleratorClash> clashes;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        for (std::size_t k = i + 1; k < holders.size(); ++k) {
            if (holders[i].letter == holders[k].letter && holders[i].scope == holders[k].scope &&
                showTogether(holders[i].tabs, holders[k].tabs)) {
                clashes.push_back({holders[i].control->text, holders[k].control->text});
            }
        }
    }
    return clashes;
}

} // namespace rt::qt
