#pragma once

// Questions about a window's controls taken together: which are visible and enabled once
// their parents count (a control on a tab that is not chosen is not visible), the tab order,
// and which radio of an option is chosen. Used by the model and by backends alike.

#include "runtime/ui/control_state.h"

#include <map>
#include <vector>

namespace rt::ui {

class ControlTree {
public:
    // The controls in declaration order.
    explicit ControlTree(std::vector<const ControlState*> ordered);

    const std::vector<const ControlState*>& ordered() const noexcept { return ordered_; }
    const ControlState* find(int id) const;

    bool visible(const ControlState& control) const;
    bool enabled(const ControlState& control) const;
    // On the menu bar or the toolbar (or in a menu).
    bool onBars(const ControlState& control) const;

    bool isTabStop(const ControlState& control) const;
    int firstTabStop() const;
    // The tab stop after (or before) `from`, going round; 0 when there is none.
    int nextTabStop(int from, bool forward) const;

    // The window's default button that is visible and enabled; nullptr when there is none.
    const ControlState* defaultButton() const;

    // 1-based place of a tab among its sheet's tabs.
    int tabIndex(const ControlState& tab) const;
    // The sheet's tab at a 1-based place; nullptr when there is none.
    const ControlState* tabAt(const ControlState& sheet, int index) const;

    std::vector<const ControlState*> children(int parent) const;

    // The radio of an option whose value is the option's value; nullptr when none.
    const ControlState* chosenRadio(const ControlState& option) const;

private:
    std::vector<const ControlState*> ordered_;
    std::map<int, const ControlState*> byId_;
};

} // namespace rt::ui
