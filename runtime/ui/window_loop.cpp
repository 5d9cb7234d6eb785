// The window's event loop: taking events, applying the user's values to the model and the
// bound variables, the default actions of close requests and tab changes, and display.

#include "runtime/core/croatian_case.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/entry_refusal.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/program_close.h"
#include "runtime/ui/window.h"

#include <algorithm>
#include <utility>

namespace rt::ui {

namespace {

bool fitsRange(const ControlState& spin, std::string_view text) {
    if (spin.rangeHigh <= spin.rangeLow) {
        return true;
    }
    const auto number =
        spin.picture.empty() ? Decimal::parse(text) : deformatNumber(text, spin.picture);
    if (!number) {
        return true; // the picture decides
    }
    return *number >= Decimal(spin.rangeLow) && *number <= Decimal(spin.rangeHigh);
}

} // namespace

std::optional<Event> Window::nextEvent() {
    if (closed_) {
        return std::nullopt;
    }
    if (!opened_) {
        open();
    }
    if (auto followUp = defaultAction()) {
        current_ = std::move(*followUp);
        return current_;
    }
    if (closeRequested_) {
        close();
        return std::nullopt;
    }
    if (!openEventSent_) {
        openEventSent_ = true;
        refresh();
        flush();
        current_ = Event{};
        current_.kind = EventKind::OpenWindow;
        current_.window = id_;
        return current_;
    }
    while (true) {
        refresh();
        flush();
        reportTakenInput();
        Event event = events_->take(id_);
        if (apply(event)) {
            if (event.kind == EventKind::Accepted && event.byClosing) {
                continue;
            }
            if (event.kind == EventKind::Rejected) {
                tellRefused(event.control);
            }
            current_ = std::move(event);
            return current_;
        }
    }
}

std::optional<Event> Window::defaultAction() {
    const bool cycled = std::exchange(cycled_, false);
    Event handled = std::exchange(current_, Event{});
    if (cycled) {
        if (handled.kind == EventKind::CloseWindow && handled.window == id_) {
            noteCloseRefused(events_->thread());
        }
        return std::nullopt;
    }
    if (handled.kind == EventKind::CloseWindow && handled.window == id_) {
        closeRequested_ = true;
    } else if (handled.kind == EventKind::TabChanging) {
        Control* sheet = find(handled.control);
        if (sheet != nullptr && handled.row != sheet->choice()) {
            sheet->setChoice(handled.row);
            if (sheet->binding_) {
                sheet->binding_.assignRaw(rt::numberText(handled.row));
            }
            Event selection;
            selection.kind = EventKind::NewSelection;
            selection.window = id_;
            selection.control = sheet->id();
            selection.row = handled.row;
            selection.fromUser = handled.fromUser;
            return selection;
        }
    }
    return std::nullopt;
}

bool Window::apply(Event& event) {
    Control* control = nullptr;
    if (event.control != 0) {
        control = find(event.control);
        if (control == nullptr) {
            return false; // destroyed meanwhile
        }
        if (event.needsFocus && props_.focus != event.control) {
            return false; // the program moved the focus away before the click came through
        }
    }
    switch (event.kind) {
    case EventKind::Selected:
        if (event.focusMovesShown && *event.focusMovesShown != props_.focusMoves) {
            return false; // the program moved the focus since: its move stands
        }
        if (control != nullptr) {
            props_.focus = control->id();
        }
        break;
    case EventKind::Accepted:
        if (control != nullptr) {
            applyAccepted(*control, event);
        }
        break;
    case EventKind::NewSelection:
        if (control != nullptr) {
            applyNewSelection(*control, event);
        }
        break;
    case EventKind::Sized:
        applySized(event);
        break;
    case EventKind::AlertKey:
    case EventKind::HeaderPressed:
        if (control != nullptr && hasRows(control->kind()) &&
            (event.kind == EventKind::HeaderPressed || key::isMouse(event.key))) {
            auto& list = control->state_.list;
            list.mouseDownRow = list.mouseUpRow = event.row;
            list.mouseDownColumn = list.mouseUpColumn = event.column;
        }
        break;
    case EventKind::ScrollDrag:
        if (control != nullptr) {
            control->setThumb(event.thumb);
        }
        break;
    default:
        break;
    }
    return true;
}

void Window::applyAccepted(Control& control, Event& event) {
    auto& state = control.state_;
    switch (state.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo: {
        if (!event.hasValue) {
            break;
        }
        std::string value = state.upperCase ? rt::upper(event.value) : event.value;
        control.setValue(value);
        if (state.kind == ControlKind::Spin && !fitsRange(state, value)) {
            event.kind = EventKind::Rejected;
        } else if (control.binding_ && !storeTyped(control, value)) {
            event.kind = EventKind::Rejected;
        }
        if (event.kind == EventKind::Rejected) {
            control.markRejected();
        }
        break;
    }
    // A check box and a checked menu item show already what the user made of them: taken
    // without sending it back (see applyNewSelection).
    case ControlKind::Check:
        if (event.hasValue) {
            state.checked = event.value == "1";
            if (control.binding_) {
                control.binding_.assignRaw(state.checked ? state.trueValue : state.falseValue);
            }
        }
        break;
    case ControlKind::Option:
        if (event.hasValue) {
            control.setValue(event.value);
            if (control.binding_) {
                control.binding_.assignRaw(event.value);
            }
        }
        break;
    case ControlKind::Item:
        if (event.hasValue && state.checkable) {
            state.checked = event.value == "1";
        }
        break;
    default:
        break;
    }
}

// A new selection is what the screen shows already: the control takes it without sending
// it back, as a state sent back would undo what the user did meanwhile (a second key on a
// list whose first one the procedure had not yet taken).
void Window::applyNewSelection(Control& control, Event& event) {
    auto& state = control.state_;
    switch (state.kind) {
    case ControlKind::List:
    case ControlKind::DropList:
    case ControlKind::Combo:
        if (event.row > 0) {
            state.list.selected = event.row;
        }
        if (key::isMouse(event.key)) {
            state.list.mouseDownRow = state.list.mouseUpRow = event.row;
            state.list.mouseDownColumn = state.list.mouseUpColumn = event.column;
        }
        if (state.kind != ControlKind::List && event.row > 0 && event.row <= control.rowCount()) {
            const auto& cells = control.row(event.row).cells;
            const auto column = static_cast<std::size_t>(std::max(1, state.list.valueColumn));
            const std::string value = column <= cells.size() ? cells[column - 1].text : "";
            control.takeShownValue(value);
            if (control.binding_) {
                if (state.kind == ControlKind::Combo) {
                    control.binding_.store(value, state.picture);
                } else {
                    control.binding_.assignRaw(std::string(rt::clip(value)));
                }
            }
        }
        break;
    case ControlKind::Spin:
        if (event.hasValue) {
            control.takeShownValue(event.value);
            if (control.binding_ && !control.binding_.store(event.value, state.picture)) {
                event.kind = EventKind::Rejected;
                control.markRejected();
            }
        }
        break;
    case ControlKind::Sheet:
        if (event.row > 0) {
            control.setChoice(event.row);
            if (control.binding_) {
                control.binding_.assignRaw(rt::numberText(event.row));
            }
        }
        break;
    default:
        break;
    }
}

void Window::applySized(const Event& event) {
    props_.rect = event.rect;
    if (!props_.proportional || designRect_.width == 0 || designRect_.height == 0) {
        return;
    }
    for (auto& [id, control] : controls_) {
        if (control->state_.parent == menuBarParent || control->state_.parent == toolBarParent) {
            continue;
        }
        const Rect design = control->designRect_;
        const Rect scaled{design.x * event.rect.width / designRect_.width,
                          design.y * event.rect.height / designRect_.height,
                          design.width * event.rect.width / designRect_.width,
                          design.height * event.rect.height / designRect_.height};
        if (scaled != control->state_.rect) {
            control->state_.rect = scaled;
            markDirty(id);
            updateItems(*control);
        }
    }
}

// --- Posting, focus, keys -------------------------------------------------------------

void Window::reportTakenInput() {
    const std::uint64_t taken = events_->takenInput(id_);
    if (taken != reportedInput_) {
        reportedInput_ = taken;
        backend_->inputTaken(id_, taken);
    }
}

void Window::post(EventKind kind, int control) {
    Event event;
    event.kind = kind;
    event.window = id_;
    event.control = control;
    event.fromUser = false;
    events_->post(std::move(event));
}

void Window::postUser(int code, int control) {
    Event event;
    event.kind = EventKind::User;
    event.window = id_;
    event.control = control;
    event.code = code;
    event.fromUser = false;
    events_->post(std::move(event));
}

void Window::select(int control) {
    // A move even when the focus is there as far as this thread knows: the user may have
    // moved it on meanwhile (a Selected on its way), and the program's move brings it back.
    props_.focus = control;
    ++props_.focusMoves;
    propsDirty_ = true;
}

void Window::pressKey(int key, char character) {
    if (!isOpen()) {
        return;
    }
    refresh();
    flush();
    backend_->keyPressed(id_, key, character);
}

// --- Display and update ---------------------------------------------------------------

void Window::displayControl(Control& control, bool keepRejected) {
    if (keepRejected && control.rejected_) {
        return;
    }
    control.rejected_ = false;
    if (control.source_) {
        control.refreshRows();
    }
    if (!control.binding_) {
        return;
    }
    auto& state = control.state_;
    switch (state.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::String:
        control.setValue(control.binding_.show(rt::shownPicture(state.picture)));
        break;
    case ControlKind::Combo:
    case ControlKind::DropList: {
        const std::string raw = control.binding_.raw();
        int found = 0;
        const auto column = static_cast<std::size_t>(std::max(1, state.list.valueColumn));
        for (int row = 1; row <= control.rowCount() && found == 0; ++row) {
            const auto& cells = control.row(row).cells;
            if (column <= cells.size() && rt::equalsClipped(cells[column - 1].text, raw)) {
                found = row;
            }
        }
        if (found != 0) {
            control.setSelected(found);
        }
        control.setValue(state.kind == ControlKind::Combo
                             ? control.binding_.show(rt::shownPicture(state.picture))
                             : raw);
        break;
    }
    case ControlKind::Check:
        control.setChecked(rt::equalsClipped(control.binding_.raw(), state.trueValue));
        break;
    case ControlKind::Option:
        control.setValue(control.binding_.raw());
        break;
    case ControlKind::Sheet:
        control.setChoice(static_cast<int>(rt::valInteger(control.binding_.raw())));
        break;
    case ControlKind::Progress:
        control.setProgress(rt::valInteger(control.binding_.raw()));
        break;
    default:
        break;
    }
}

void Window::refresh() {
    for (const int id : order_) {
        displayControl(*controls_.at(id), true);
    }
}

void Window::sync() {
    if (isOpen()) {
        refresh();
        flush();
    }
}

void Window::display() {
    for (const int id : order_) {
        Control& control = *controls_.at(id);
        // A refused text stays to be mended until the program itself sets its variable.
        const bool unchanged = control.rejected_ && control.binding_ &&
                               control.binding_.raw() == control.rejectedOver_;
        displayControl(control, unchanged);
    }
    flush();
}

void Window::display(int control) {
    if (Control* found = find(control)) {
        displayControl(*found, false);
        flush();
    }
}

void Window::tellRefused(int control) {
    const Control* refused = find(control);
    if (refused == nullptr) {
        return;
    }
    // A number beyond a spin box's range is the window's to bring within it (a page number
    // typed past the last page goes to the last); only a text that is no number is told.
    if (refused->kind() == ControlKind::Spin) {
        const std::string& picture = refused->state_.picture;
        const std::string typed = refused->value();
        if (picture.empty() ? Decimal::parse(typed).has_value()
                            : deformatNumber(typed, picture).has_value()) {
            return;
        }
    }
    const std::string text = refusalMessage(promptOf(control), refused->value(), refused->picture(),
                                            refused->dateBound(), refused->binding().range);
    if (!text.empty()) {
        message(text, refusalCaption, Icon::Exclamation);
    }
}

std::string Window::promptOf(int control) const {
    const Control* prompt = nullptr;
    for (const int id : order_) {
        const Control& c = *controls_.at(id);
        if (c.kind() == ControlKind::Prompt) {
            prompt = &c;
        } else if (id == control) {
            return prompt == nullptr ? std::string() : prompt->text();
        } else {
            prompt = nullptr;
        }
    }
    return {};
}

bool Window::storeControl(Control& control) {
    if (!control.binding_) {
        return true;
    }
    const auto& state = control.state_;
    switch (state.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Combo:
        return storeTyped(control, state.value);
    case ControlKind::Spin:
        return fitsRange(state, state.value) && control.binding_.store(state.value, state.picture);
    case ControlKind::Check:
        control.binding_.assignRaw(state.checked ? state.trueValue : state.falseValue);
        return true;
    case ControlKind::Option:
    case ControlKind::DropList:
        control.binding_.assignRaw(std::string(rt::clip(state.value)));
        return true;
    case ControlKind::Sheet:
        control.binding_.assignRaw(rt::numberText(state.choice));
        return true;
    default:
        return true;
    }
}

bool Window::storeTyped(Control& control, const std::string& text) {
    const std::string& picture = control.state_.picture;
    if (control.dateBound_ != rt::DateBound::Any && pictureKind(picture) == PictureKind::Date &&
        !rt::checkDate(text, picture, control.dateBound_).date) {
        return false;
    }
    return control.binding_.store(text, picture);
}

bool Window::update() {
    bool allStored = true;
    for (const int id : order_) {
        allStored = storeControl(*controls_.at(id)) && allStored;
    }
    return allStored;
}

bool Window::update(int control) {
    Control* found = find(control);
    return found == nullptr || storeControl(*found);
}

int Window::validateAll() {
    for (const int id : order_) {
        Control& control = *controls_.at(id);
        if (!storeControl(control)) {
            control.markRejected();
            select(id);
            tellRefused(id);
            return id;
        }
    }
    return 0;
}

} // namespace rt::ui
