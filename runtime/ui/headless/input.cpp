// The headless backend: the user's actions on windows.

#include "runtime/core/text.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/program_close.h"
#include "runtime/ui/thread_events.h"

#include <algorithm>
#include <optional>

namespace rt::ui {

// Typing goes to the end of the text; the blanks that pad a shown value are no text.
void HeadlessBackend::appendTyped(MirrorControl& control, std::string_view typed) {
    // With a value shown as "ab" padded by blanks and "c" typed, the result is "abc": the padding
    // is cut before the append, so typed text never lands after it.
    control.state.value = std::string(rt::clip(control.state.value)) + std::string(typed);
    // The flag lets leave() post an Accepted event when the focus later moves away by mouse;
    // leave() and type() clear it once the value has been reported.
    control.modified = true;
}

// Builds the common part of each event posted for a user action here: kind, window, control id (0
// for the window itself, as in close and resize) and the fromUser mark; callers set value, row,
// column or key afterwards.
Event HeadlessBackend::eventFor(const MirrorWindow& window, EventKind kind, int control) const {
    Event event;
    event.kind = kind;
    event.window = window.id;
    event.control = control;
    event.fromUser = true;
    return event;
}

// Queues the event on the window's thread event queue; the callers here hold mutex_ when they
// post.
void HeadlessBackend::post(MirrorWindow& window, Event event) {
    window.events->post(std::move(event));
}

void HeadlessBackend::requireActive(const MirrorWindow& window,
                                    const MirrorControl& control) const {
    // The name used in the error is the control's text in quotes when it has text, otherwise its
    // kind name followed by " #" and its id.
    const auto tree = treeOf(window);
    const std::string name =
        control.state.text.empty()
            ? std::string(kindName(control.state.kind)) + " #" + std::to_string(control.state.id)
            : "\"" + control.state.text + "\"";
    // Visibility is tested before the enabled state, so a control that is both hidden and disabled
    // is reported as hidden.
    if (!tree.visible(control.state)) {
        throw DriverError("the control " + name + " is hidden");
    }
    if (!tree.enabled(control.state)) {
        throw DriverError("the control " + name + " is disabled");
    }
}

void HeadlessBackend::leave(MirrorWindow& window, bool byKey, bool byClosing) {
    // Nothing is reported when no control has the focus or the focused id is not among the
    // window's controls.
    const auto found = window.controls.find(window.props.focus);
    if (found == window.controls.end()) {
        return;
    }
    MirrorControl& control = found->second;
    // Only editable controls report their value on leaving: by key even when unchanged, otherwise
    // only when typing modified it since its last Accepted event; byClosing marks the event when
    // the window is being closed.
    if (isEditable(control.state.kind) && (byKey || control.modified)) {
        Event accepted = eventFor(window, EventKind::Accepted, control.state.id);
        accepted.hasValue = true;
        accepted.value = control.state.value;
        accepted.byClosing = byClosing;
        post(window, std::move(accepted));
        // Clearing the flag stops a second Accepted event for the same edit when the focus moves
        // again.
        control.modified = false;
    }
}

void HeadlessBackend::focusByUser(MirrorWindow& window, int control, bool byKey) {
    // Refocusing the focused control does nothing: no Accepted for it and no repeated Selected
    // event.
    if (window.props.focus == control) {
        return;
    }
    // The old control is left first, so its Accepted event is queued before the Selected event of
    // the new one.
    leave(window, byKey);
    window.props.focus = control;
    post(window, eventFor(window, EventKind::Selected, control));
}

void HeadlessBackend::focus(WindowId id, int control) {
    {
        // mutex_ is held only within this block; changed() is called after the lock is released,
        // as in the other actions here.
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, control);
        requireActive(window, target);
        // Kinds that take no focus are refused even when active, so this call never moves the
        // focus onto them.
        if (!takesFocus(target.state.kind)) {
            throw DriverError("a " + std::string(kindName(target.state.kind)) + " takes no focus");
        }
        focusByUser(window, control, false);
    }
    changed();
}

void HeadlessBackend::type(WindowId id, int control, std::string_view text) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, control);
        requireActive(window, target);
        if (target.state.readOnly) {
            throw DriverError("the control is read-only");
        }
        if (target.state.kind == ControlKind::DropList) {
            // A valueColumn below 1 counts as column 1; the typed text must equal the cell in that
            // column of some row, compared by rt::equalsClipped after trimming both sides.
            const auto column =
                static_cast<std::size_t>(std::max(1, target.state.list.valueColumn));
            // row is 1-based and 0 means not found; the loop stops at the first match, so among
            // duplicates the earliest row is chosen, and rows with fewer cells than the column are
            // skipped.
            int row = 0;
            for (std::size_t i = 0; i < target.state.list.rows.size() && row == 0; ++i) {
                const auto& cells = target.state.list.rows[i].cells;
                if (column <= cells.size() &&
                    rt::equalsClipped(rt::trim(cells[column - 1].text), rt::trim(text))) {
                    row = static_cast<int>(i) + 1;
                }
            }
            if (row == 0) {
                throw DriverError("the drop list offers no \"" + std::string(text) + "\"");
            }
            // The focus moves before the row is chosen, so Selected precedes the NewSelection and
            // Accepted events from chooseRowLocked.
            focusByUser(window, control, false);
            chooseRowLocked(window, target, row, key::mouseLeft);
        } else if (isEditable(target.state.kind)) {
            focusByUser(window, control, false);
            // Unlike typing by key, the whole value is replaced and Accepted is posted at once
            // instead of on leaving; modified is cleared so a later leave reports it again only by
            // key.
            target.state.value = std::string(text);
            Event accepted = eventFor(window, EventKind::Accepted, control);
            accepted.hasValue = true;
            accepted.value = target.state.value;
            post(window, std::move(accepted));
            target.modified = false;
        } else {
            throw DriverError("one cannot type into a " + std::string(kindName(target.state.kind)));
        }
    }
    changed();
}

void HeadlessBackend::press(WindowId id, int control) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, control);
        requireActive(window, target);
        pressLocked(window, target);
    }
    changed();
}

void HeadlessBackend::pressLocked(MirrorWindow& window, MirrorControl& control) {
    auto& state = control.state;
    const auto tree = treeOf(window);
    // What one click does depends on the control's kind; kinds without a case here are refused.
    switch (state.kind) {
    case ControlKind::Button: {
        Event accepted = eventFor(window, EventKind::Accepted, state.id);
        // Buttons on bars fire without taking the focus; any other button takes the focus first
        // and its event is flagged needsFocus.
        if (!tree.onBars(state)) {
            focusByUser(window, state.id, false);
            accepted.needsFocus = true;
        }
        post(window, std::move(accepted));
        break;
    }
    case ControlKind::Item: {
        if (state.separator) {
            throw DriverError("a separator cannot be chosen");
        }
        Event accepted = eventFor(window, EventKind::Accepted, state.id);
        // A checkable item flips its check mark and reports it as "1" or "0"; a plain item posts
        // Accepted with no value.
        if (state.checkable) {
            state.checked = !state.checked;
            accepted.hasValue = true;
            accepted.value = state.checked ? "1" : "0";
        }
        post(window, std::move(accepted));
        break;
    }
    case ControlKind::Check: {
        focusByUser(window, state.id, false);
        // The box is focused before it flips, so the Selected event precedes the Accepted one
        // carrying the new state.
        state.checked = !state.checked;
        Event accepted = eventFor(window, EventKind::Accepted, state.id);
        accepted.hasValue = true;
        accepted.value = state.checked ? "1" : "0";
        post(window, std::move(accepted));
        break;
    }
    case ControlKind::Radio: {
        focusByUser(window, state.id, false);
        // The value lives on the radio's parent: choosing a radio writes its radioValue there and
        // posts Accepted for the parent id, not the radio's; with no parent control found, only
        // the focus moves.
        const auto option = window.controls.find(state.parent);
        if (option != window.controls.end()) {
            option->second.state.value = state.radioValue;
            Event accepted = eventFor(window, EventKind::Accepted, state.parent);
            accepted.hasValue = true;
            accepted.value = state.radioValue;
            post(window, std::move(accepted));
        }
        break;
    }
    case ControlKind::Tab: {
        // The sheet's current choice is left unchanged here; only a TabChanging event with the
        // tab's index in row is posted, and pressing the tab already chosen posts nothing.
        const auto* sheet = tree.find(state.parent);
        const int index = tree.tabIndex(state);
        if (sheet != nullptr && sheet->choice != index) {
            Event changing = eventFor(window, EventKind::TabChanging, sheet->id);
            changing.row = index;
            post(window, std::move(changing));
        }
        break;
    }
    default:
        throw DriverError("a " + std::string(kindName(state.kind)) + " cannot be pressed");
    }
}

void HeadlessBackend::key(WindowId id, int control, int code, char character) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, control);
        requireActive(window, target);
        // A mouse code counts as an alert only on a control that takes no focus and lists that
        // code in alertedKeys; then no focus moves and no default action runs.
        if (key::isMouse(code) && !takesFocus(target.state.kind) &&
            target.state.alertedKeys.contains(code)) {
            // A click on a control that takes no focus (an image) that alerts the button.
            Event alert = eventFor(window, EventKind::AlertKey, control);
            alert.key = code;
            post(window, std::move(alert));
        } else {
            // Otherwise the key goes to whatever control has the focus after this step: the target
            // when it takes focus, else the control focused before.
            if (takesFocus(target.state.kind)) {
                focusByUser(window, control, false);
            }
            processKey(window, code, character);
        }
    }
    changed();
}

void HeadlessBackend::keyToFocus(WindowId id, int code, char character) {
    {
        const Lock lock(mutex_);
        // Unlike key(), no target control is named or checked: the key goes to the window's
        // current focus, or to the window when nothing is focused.
        processKey(usableLocked(id), code, character);
    }
    changed();
}

// --- Lists ----------------------------------------------------------------------------

void HeadlessBackend::selectRow(WindowId id, int list, int row, int column) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        if (!hasRows(target.state.kind)) {
            throw DriverError("the control is no list");
        }
        // Rows are 1-based; with 3 rows, row 4 fails with "the list has no row 4 (it shows 3)".
        if (row < 1 || row > static_cast<int>(target.state.list.rows.size())) {
            throw DriverError("the list has no row " + std::to_string(row) + " (it shows " +
                              std::to_string(target.state.list.rows.size()) + ")");
        }
        focusByUser(window, list, false);
        chooseRowLocked(window, target, row, key::mouseLeft, column);
    }
    changed();
}

void HeadlessBackend::doubleClickRow(WindowId id, int list, int row) {
    // selectRow checks the control and row, chooses the row and calls changed() under its own
    // lock; the list is then looked up afresh under a new lock.
    selectRow(id, list, row);
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        const auto& state = controlLocked(window, list).state;
        // A list that alerts the double click gets AlertKey with the row and column 1; otherwise
        // the double click is reported as Accepted on the list.
        if (state.alertedKeys.contains(key::mouseLeft2)) {
            Event alert = eventFor(window, EventKind::AlertKey, list);
            alert.key = key::mouseLeft2;
            alert.row = row;
            alert.column = 1;
            post(window, std::move(alert));
        } else {
            post(window, eventFor(window, EventKind::Accepted, list));
        }
    }
    changed();
}

void HeadlessBackend::rightClickRow(WindowId id, int list, int row) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        // Row 0 passes this check: the mouse rows are set to 0 and an alert may carry row 0, but
        // no row is chosen.
        if (row < 0 || row > static_cast<int>(target.state.list.rows.size())) {
            throw DriverError("the list has no row " + std::to_string(row));
        }
        focusByUser(window, list, false);
        // The mouse rows are recorded before any event is posted, on both the alert and the plain
        // path.
        target.state.list.mouseDownRow = target.state.list.mouseUpRow = row;
        if (target.state.alertedKeys.contains(key::mouseRight)) {
            Event alert = eventFor(window, EventKind::AlertKey, list);
            alert.key = key::mouseRight;
            alert.row = row;
            alert.column = 1;
            post(window, std::move(alert));
        } else if (row > 0) {
            // Without an alert, a right click chooses the row with the key code key::mouseRight.
            chooseRowLocked(window, target, row, key::mouseRight);
        }
    }
    changed();
}

void HeadlessBackend::clickExpander(WindowId id, int list, int row) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        const auto column = treeColumn(target.state.list);
        if (target.state.kind != ControlKind::List || !column) {
            throw DriverError("the control is no tree list");
        }
        if (row < 1 || row > static_cast<int>(target.state.list.rows.size())) {
            throw DriverError("the list has no row " + std::to_string(row) + " (it shows " +
                              std::to_string(target.state.list.rows.size()) + ")");
        }
        // The row's node is only read here; this call neither expands nor collapses it, and a leaf
        // row is refused.
        const TreeNode node = target.state.list.rows[static_cast<std::size_t>(row - 1)].node;
        if (node == TreeNode::Leaf) {
            throw DriverError("the row " + std::to_string(row) + " is a leaf: it has no expander");
        }
        // shownColumn is 1-based: a tree column at index 0 becomes column 1 in the selection and
        // expander events.
        const int shownColumn = static_cast<int>(*column) + 1;
        focusByUser(window, list, false);
        // The row is chosen before the expander event, so NewSelection is queued first.
        chooseRowLocked(window, target, row, key::mouseLeft, shownColumn);
        Event expander = eventFor(
            window, node == TreeNode::Collapsed ? EventKind::Expanded : EventKind::Contracted,
            list);
        expander.row = row;
        expander.column = shownColumn;
        post(window, std::move(expander));
    }
    changed();
}

void HeadlessBackend::headerClick(WindowId id, int list, int column) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        // No column range check and no focus change here, unlike headerDoubleClick.
        Event pressed = eventFor(window, EventKind::HeaderPressed, list);
        pressed.column = column;
        post(window, std::move(pressed));
    }
    changed();
}

void HeadlessBackend::headerDoubleClick(WindowId id, int list, int column) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        if (column < 1 || column > static_cast<int>(target.state.list.columns.size())) {
            throw DriverError("the list has no column " + std::to_string(column));
        }
        // A double click begins with a click: the header is pressed once first.
        Event click = eventFor(window, EventKind::HeaderPressed, list);
        click.column = column;
        post(window, std::move(click));
        // The focus moves after the first press event; the mouse positions then record row 0 with
        // the header's column.
        focusByUser(window, list, false);
        target.state.list.mouseDownRow = target.state.list.mouseUpRow = 0;
        target.state.list.mouseDownColumn = target.state.list.mouseUpColumn = column;
        Event event = eventFor(window, EventKind::HeaderPressed, list);
        // The second event is another HeaderPressed, or AlertKey with mouseLeft2 when the list
        // alerts double clicks; either way row is 0 and column is the header's.
        if (target.state.alertedKeys.contains(key::mouseLeft2)) {
            event.kind = EventKind::AlertKey;
            event.key = key::mouseLeft2;
        }
        event.row = 0;
        event.column = column;
        post(window, std::move(event));
    }
    changed();
}

void HeadlessBackend::dragThumb(WindowId id, int list, int thumb) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, list);
        requireActive(window, target);
        // The thumb value is stored as given, without a range check, and reported in a ScrollDrag
        // event.
        target.state.list.thumb = thumb;
        Event drag = eventFor(window, EventKind::ScrollDrag, list);
        drag.thumb = thumb;
        post(window, std::move(drag));
    }
    changed();
}

// --- Tabs and the window --------------------------------------------------------------

void HeadlessBackend::chooseTab(WindowId id, std::string_view tabText) {
    // The tab is found by its text before mutex_ is taken here; the lock is then held for the
    // checks and the press.
    const int tab = findPressable(id, tabText);
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        MirrorControl& target = controlLocked(window, tab);
        if (target.state.kind != ControlKind::Tab) {
            throw DriverError("\"" + std::string(tabText) + "\" is no tab");
        }
        const auto tree = treeOf(window);
        const auto* sheet = tree.find(target.state.parent);
        // Tabs skip requireActive: the sheet must exist and be visible and enabled, and the tab
        // itself must be neither hidden nor disabled; pressLocked then posts TabChanging only if
        // the tab is not already chosen.
        if (sheet == nullptr || !tree.visible(*sheet) || !tree.enabled(*sheet) ||
            target.state.hidden || !target.state.enabled) {
            throw DriverError("the tab \"" + target.state.text + "\" cannot be chosen");
        }
        pressLocked(window, target);
    }
    changed();
}

void HeadlessBackend::close(WindowId id) {
    std::optional<rt::ThreadId> calledOver;
    {
        const Lock lock(mutex_);
        // A frame with a close box for which usable() is false and whose thread has no open
        // request takes the calledOver path instead of the usual close.
        if (const MirrorWindow& frame = windowLocked(id);
            frame.props.kind == WindowKind::Frame && frame.props.systemMenu && !usable(frame) &&
            !requestOpenOn(frame.thread)) {
            calledOver = frame.thread;
        }
    }
    // The decision is taken under the lock, but closeDownTo runs with mutex_ released.
    if (calledOver) {
        // The frame's close box closes the windows its own thread called over it first.
        closeDownTo(id, *calledOver);
        changed();
        return;
    }
    {
        const Lock lock(mutex_);
        // The window is looked up again because the lock was released between the two blocks; this
        // path needs usableLocked to accept it.
        MirrorWindow& window = usableLocked(id);
        if (!window.props.systemMenu) {
            throw DriverError("the window \"" + window.props.caption + "\" has no close box");
        }
        closeLocked(window);
    }
    changed();
}

void HeadlessBackend::closeLocked(MirrorWindow& window) {
    // Leaving with byClosing first posts any pending Accepted for the focused edit, marked
    // byClosing, ahead of CloseWindow; control 0 targets the window.
    leave(window, false, true);
    post(window, eventFor(window, EventKind::CloseWindow, 0));
}

void HeadlessBackend::closeAsked(WindowId id, const std::shared_ptr<ThreadEvents>& events) {
    {
        const Lock lock(mutex_);
        const auto found = windows_.find(id);
        // A window not known here, or one whose events belong to another queue, is passed to
        // Backend::closeAsked; that path returns without calling changed().
        if (found == windows_.end() || found->second.events != events) {
            Backend::closeAsked(id, events);
            return;
        }
        // A close asked for by the program skips the close-box check and usableLocked.
        closeLocked(found->second);
    }
    changed();
}

void HeadlessBackend::resize(WindowId id, Rect rect) {
    {
        const Lock lock(mutex_);
        MirrorWindow& window = usableLocked(id);
        // The new rect is stored before the Sized event, which carries the same rect.
        window.props.rect = rect;
        Event sized = eventFor(window, EventKind::Sized, 0);
        sized.rect = rect;
        post(window, std::move(sized));
    }
    changed();
}

void HeadlessBackend::fireTimer(WindowId id) {
    {
        const Lock lock(mutex_);
        // Unlike the other actions here, the window is looked up with windowLocked, not
        // usableLocked; a timer of 0 or below counts as none.
        MirrorWindow& window = windowLocked(id);
        if (window.props.timer <= 0) {
            throw DriverError("the window \"" + window.props.caption + "\" has no timer");
        }
        post(window, eventFor(window, EventKind::Timer, 0));
    }
    changed();
}

} // namespace rt::ui
