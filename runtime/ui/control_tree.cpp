/*
 * Answers questions about a window's controls taken together, from a list of control states in
 * declaration order plus an id index built from it. Visibility, enabled state and bar membership
 * walk up the parent links, at most 64 steps, so a parent cycle cannot loop forever. Tab places,
 * children, the chosen radio and the tab order come from scanning the ordered list, so declaration
 * order decides which of several matches wins. isTabStop combines the walks, and firstTabStop and
 * nextTabStop scan the list for it. The tree holds only pointers, so the states it was built from
 * must outlive it.
 */
#include "runtime/ui/control_tree.h"

#include "runtime/core/text.h"

namespace rt::ui {

// A later control with the same id overwrites an earlier one here, so find returns the last one
// declared while ordered_ still holds both.
ControlTree::ControlTree(std::vector<const ControlState*> ordered) : ordered_(std::move(ordered)) {
    for (const auto* control : ordered_) {
        byId_[control->id] = control;
    }
}

const ControlState* ControlTree::find(int id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

bool ControlTree::visible(const ControlState& control) const {
    const ControlState* current = &control;
    // A control counts as visible only if no step of its chain up to the root is hidden; the cap
    // of 64 ends the walk, as visible, on a chain that long or cyclic.
    for (int depth = 0; current != nullptr && depth < 64; ++depth) {
        if (current->hidden) {
            return false;
        }
        // A tab that is not chosen hides what lies on it; its own header stays visible.
        if (current->kind == ControlKind::Tab && current != &control) {
            // The tab's parent is taken as its sheet; sheet choice 2 with this tab at place 1
            // hides everything on it. If the sheet is not found, the tab hides nothing.
            const ControlState* sheet = find(current->parent);
            if (sheet != nullptr && sheet->choice != tabIndex(*current)) {
                return false;
            }
        }
        // A parent of 0 or below ends the walk without a lookup.
        current = current->parent > 0 ? find(current->parent) : nullptr;
    }
    return true;
}

bool ControlTree::enabled(const ControlState& control) const {
    const ControlState* current = &control;
    for (int depth = 0; current != nullptr && depth < 64; ++depth) {
        if (!current->enabled) {
            return false;
        }
        // One disabled control anywhere up the chain disables every control under it.
        current = current->parent > 0 ? find(current->parent) : nullptr;
    }
    return true;
}

bool ControlTree::onBars(const ControlState& control) const {
    const ControlState* current = &control;
    for (int depth = 0; current != nullptr && depth < 64; ++depth) {
        // The control itself is tested before its parents, so a Menu or Item counts as on the bars
        // even with no bar parent.
        if (current->parent == menuBarParent || current->parent == toolBarParent ||
            current->kind == ControlKind::Menu || current->kind == ControlKind::Item) {
            return true;
        }
        current = current->parent > 0 ? find(current->parent) : nullptr;
    }
    return false;
}

bool ControlTree::isTabStop(const ControlState& control) const {
    // All of these must hold before the radio rule below is even considered.
    if (!takesFocus(control.kind) || control.skip || onBars(control) || !visible(control) ||
        !enabled(control)) {
        return false;
    }
    // Only one radio of an option is a tab stop. With option value "B" and radios A, B and C, only
    // the radio whose radioValue matches "B" stops.
    if (control.kind == ControlKind::Radio) {
        // A radio whose parent is not found falls through and counts as an ordinary tab stop.
        const ControlState* option = find(control.parent);
        if (option != nullptr) {
            const ControlState* chosen = chosenRadio(*option);
            if (chosen != nullptr) {
                return chosen == &control;
            }
            // No radio chosen: the first one of the option stands for the group.
            for (const auto* sibling : children(option->id)) {
                if (sibling->kind == ControlKind::Radio) {
                    return sibling == &control;
                }
            }
        }
    }
    return true;
}

int ControlTree::firstTabStop() const {
    // A window opens with the focus in its first field, not on a tab bar before it.
    for (const auto* control : ordered_) {
        // Sheets are skipped only for the first stop; nextTabStop can still land on a sheet.
        if (isTabStop(*control) && control->kind != ControlKind::Sheet) {
            return control->id;
        }
    }
    return 0;
}

int ControlTree::nextTabStop(int from, bool forward) const {
    // The count is signed so that the modulo below can handle going backwards past index 0.
    const auto count = static_cast<long>(ordered_.size());
    if (count == 0) {
        return 0;
    }
    long start = -1;
    for (long i = 0; i < count; ++i) {
        if (ordered_[static_cast<std::size_t>(i)]->id == from) {
            start = i;
            break;
        }
    }
    // An id that is not in the list, such as 0, starts again from the first tab stop.
    if (start < 0) {
        return firstTabStop();
    }
    // Steps run from 1 to count, so the search wraps all the way round to `from` itself, which is
    // returned when it is the only stop. With count 5, start 0 and going backwards one step, the
    // index is ((-1 % 5) + 5) % 5 = 4.
    for (long step = 1; step <= count; ++step) {
        const long index = ((forward ? start + step : start - step) % count + count) % count;
        const auto* candidate = ordered_[static_cast<std::size_t>(index)];
        if (isTabStop(*candidate)) {
            return candidate->id;
        }
    }
    return 0;
}

const ControlState* ControlTree::defaultButton() const {
    for (const auto* control : ordered_) {
        // The first matching button in declaration order wins when several are marked default.
        if (control->kind == ControlKind::Button && control->isDefault && visible(*control) &&
            enabled(*control)) {
            return control;
        }
    }
    return nullptr;
}

int ControlTree::tabIndex(const ControlState& tab) const {
    int index = 0;
    for (const auto* control : ordered_) {
        // Tabs sharing the tab's parent are counted; with three tabs on a sheet, the second gets
        // 2. A tab that is not in the list gets 0.
        if (control->kind == ControlKind::Tab && control->parent == tab.parent) {
            ++index;
            if (control == &tab) {
                return index;
            }
        }
    }
    return 0;
}

const ControlState* ControlTree::tabAt(const ControlState& sheet, int index) const {
    int place = 0;
    for (const auto* control : ordered_) {
        // ++place runs only for the sheet's own tabs because of short-circuiting, so an index of 0
        // or below never matches.
        if (control->kind == ControlKind::Tab && control->parent == sheet.id && ++place == index) {
            return control;
        }
    }
    return nullptr;
}

// Only direct children are returned, in declaration order; the result is an empty vector when
// there are none.
std::vector<const ControlState*> ControlTree::children(int parent) const {
    std::vector<const ControlState*> result;
    for (const auto* control : ordered_) {
        if (control->parent == parent) {
            result.push_back(control);
        }
    }
    return result;
}

const ControlState* ControlTree::chosenRadio(const ControlState& option) const {
    for (const auto* control : ordered_) {
        // The first radio in declaration order whose value matches by rt::equalsClipped wins.
        if (control->kind == ControlKind::Radio && control->parent == option.id &&
            rt::equalsClipped(control->radioValue, option.value)) {
            return control;
        }
    }
    return nullptr;
}

} // namespace rt::ui
