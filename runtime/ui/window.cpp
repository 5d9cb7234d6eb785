/*
 * Builds a window's controls, tracks what changed and hands those changes to the backend. Controls
 * live in controls_ by number, while order_ keeps the declaration order that idOf, tree, snapshots
 * and change lists follow. Each control also gets a sequence number, which placeAfter renumbers.
 * Before open() edits only build the model. open() records the design rects, picks a focus, pushes
 * the window on the thread's stack and sends one full snapshot. After that, edits collect in
 * dirty_, removed_ and propsDirty_ until flush() sends them. close() pops the window and drops its
 * queued events.
 */
#include "runtime/ui/window.h"

#include "runtime/ui/program_close.h"
#include "runtime/ui/text_match.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace rt::ui {

namespace {

// The counter is shared by all threads, so window numbers are unique across the process and start
// at 1; 0 stays free, and the event queue reads it as no window.
std::atomic<WindowId> nextWindowId{1};

// The open windows of the calling thread, oldest first.
std::vector<Window*>& threadWindows() {
    // This works as a stack: open() pushes, close() erases, and target() reads the back.
    thread_local std::vector<Window*> windows;
    return windows;
}

} // namespace

Window::Window(std::string caption, Rect rect, WindowKind kind)
    : id_(nextWindowId.fetch_add(1)), events_(threadEvents()) {
    props_.caption = std::move(caption);
    props_.rect = rect;
    props_.kind = kind;
}

Window::~Window() {
    // Closing here tells the backend and drops queued events even when the procedure never called
    // close(); close() ignores windows that were never opened or are already closed.
    close();
}

Window* Window::target() {
    auto& windows = threadWindows();
    return windows.empty() ? nullptr : windows.back();
}

// --- Controls -------------------------------------------------------------------------

Control& Window::newControl(ControlKind kind, int parent, int id) {
    // Automatic numbering skips numbers already taken by explicitly numbered controls: after
    // automatic 1 and 2 and an explicit 3, the next automatic control gets 4.
    if (id == 0) {
        while (controls_.contains(nextId_)) {
            ++nextId_;
        }
        id = nextId_++;
    } else if (controls_.contains(id)) {
        throw std::invalid_argument("a control with this number exists already");
    }
    ControlState state;
    state.id = id;
    state.kind = kind;
    state.parent = parent;
    // The sequence is separate from the number; it starts in creation order, and placeAfter
    // renumbers it to follow a changed order.
    state.sequence = nextSequence_++;
    auto control = std::make_unique<Control>(*this, std::move(state));
    Control& added = *control;
    controls_.emplace(id, std::move(control));
    order_.push_back(id);
    // A control is marked dirty even before open, and open() then clears dirty_ because its
    // snapshot carries every control.
    markDirty(id);
    updateItems(added);
    return added;
}

Control& Window::add(ControlKind kind, std::string text, int parent, int id) {
    Control& control = newControl(kind, parent, id);
    if (kind == ControlKind::Radio) {
        // A radio's value defaults to its shown text, so "&Da" stores "Da"; radio() replaces that
        // value when it is given a non-empty one.
        control.state_.radioValue = withoutAccelerator(text);
    }
    control.state_.text = std::move(text);
    return control;
}

Control& Window::prompt(std::string text, int parent) {
    return add(ControlKind::Prompt, std::move(text), parent);
}

Control& Window::string(std::string text, int parent) {
    return add(ControlKind::String, std::move(text), parent);
}

Control& Window::entry(std::string picture, std::string equate, int parent) {
    return add(ControlKind::Entry, {}, parent)
        .setPicture(std::move(picture))
        .setEquate(std::move(equate));
}

Control& Window::text(std::string equate, int parent) {
    return add(ControlKind::Text, {}, parent).setEquate(std::move(equate));
}

Control& Window::button(std::string text, std::string equate, int parent) {
    return add(ControlKind::Button, std::move(text), parent).setEquate(std::move(equate));
}

Control& Window::check(std::string text, std::string equate, int parent) {
    return add(ControlKind::Check, std::move(text), parent).setEquate(std::move(equate));
}

Control& Window::option(std::string text, std::string equate, int parent) {
    return add(ControlKind::Option, std::move(text), parent).setEquate(std::move(equate));
}

Control& Window::radio(std::string text, int option, std::string value) {
    Control& control = add(ControlKind::Radio, std::move(text), option);
    if (!value.empty()) {
        control.setRadioValue(std::move(value));
    }
    return control;
}

Control& Window::spin(std::string picture, long long low, long long high, long long step,
                      std::string equate, int parent) {
    return add(ControlKind::Spin, {}, parent)
        .setPicture(std::move(picture))
        .setRange(low, high)
        .setStep(step)
        .setEquate(std::move(equate));
}

Control& Window::list(std::string equate, int parent) {
    return add(ControlKind::List, {}, parent).setEquate(std::move(equate));
}

Control& Window::dropList(std::string equate, int parent) {
    return add(ControlKind::DropList, {}, parent).setEquate(std::move(equate));
}

Control& Window::combo(std::string picture, std::string equate, int parent) {
    return add(ControlKind::Combo, {}, parent)
        .setPicture(std::move(picture))
        .setEquate(std::move(equate));
}

Control& Window::sheet(std::string equate, int parent) {
    return add(ControlKind::Sheet, {}, parent).setEquate(std::move(equate));
}

Control& Window::tab(std::string text, int sheet) {
    Control& tab = add(ControlKind::Tab, std::move(text), sheet);
    Control* owner = find(sheet);
    // Only the first tab of a sheet that has no chosen tab sets the choice to 1; later tabs leave
    // the choice as it is.
    if (owner != nullptr && owner->choice() == 0) {
        owner->setChoice(1);
    }
    return tab;
}

Control& Window::group(std::string text, int parent) {
    return add(ControlKind::Group, std::move(text), parent);
}

Control& Window::box(int parent) {
    return add(ControlKind::Box, {}, parent);
}

Control& Window::line(int parent) {
    return add(ControlKind::Line, {}, parent);
}

Control& Window::image(std::string image, int parent) {
    return add(ControlKind::Image, {}, parent).setImage(std::move(image));
}

Control& Window::progress(long long low, long long high, std::string equate, int parent) {
    return add(ControlKind::Progress, {}, parent).setRange(low, high).setEquate(std::move(equate));
}

Control& Window::region(int parent) {
    return add(ControlKind::Region, {}, parent);
}

Control& Window::ole(std::string equate, int parent) {
    return add(ControlKind::Ole, {}, parent).setEquate(std::move(equate));
}

Control& Window::menu(std::string text, int parent, std::string equate) {
    return add(ControlKind::Menu, std::move(text), parent).setEquate(std::move(equate));
}

Control& Window::item(std::string text, int parent, std::string equate) {
    return add(ControlKind::Item, std::move(text), parent).setEquate(std::move(equate));
}

Control& Window::separator(int parent) {
    // A separator is an Item with no text and the separator flag set.
    Control& control = add(ControlKind::Item, {}, parent);
    control.state_.separator = true;
    return control;
}

Control& Window::toolButton(std::string text, std::string equate) {
    return add(ControlKind::Button, std::move(text), toolBarParent).setEquate(std::move(equate));
}

Control& Window::toolString(std::string text) {
    return add(ControlKind::String, std::move(text), toolBarParent);
}

Control& Window::control(int id) {
    Control* found = find(id);
    if (found == nullptr) {
        throw std::out_of_range("the window has no control " + std::to_string(id));
    }
    return *found;
}

const Control& Window::control(int id) const {
    const auto found = controls_.find(id);
    if (found == controls_.end()) {
        throw std::out_of_range("the window has no control " + std::to_string(id));
    }
    return *found->second;
}

Control* Window::find(int id) {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

int Window::idOf(std::string_view equate) const {
    // The search runs in declaration order, so when an equate repeats, the earliest declared
    // control wins.
    for (const int id : order_) {
        if (controls_.at(id)->state_.equate == equate) {
            return id;
        }
    }
    return 0;
}

std::vector<int> Window::controlIds() const {
    return order_;
}

void Window::placeAfter(int id, int after) {
    if (opened_) {
        throw std::logic_error("the declaration order is fixed once the window is open");
    }
    if (id == after || !controls_.contains(id) || !controls_.contains(after)) {
        throw std::invalid_argument("no such control to place");
    }
    // The control is taken out first, so the search for `after` and the insertion point ignore its
    // old place.
    std::erase(order_, id);
    // After the controls that lie inside `after` too (the radios of an option).
    const auto inside = [this, after](int each) {
        // The walk goes up the parent chain and ends at a parent number that is not positive or
        // not a control.
        for (int parent = controls_.at(each)->state_.parent; parent > 0;
             parent = controls_.contains(parent) ? controls_.at(parent)->state_.parent : 0) {
            if (parent == after) {
                return true;
            }
        }
        return false;
    };
    auto at = std::next(std::find(order_.begin(), order_.end(), after));
    // This skips the run of controls right after `after` that are nested in it at any depth: for
    // an option followed by radios 5 and 6, the moved control lands after 6.
    while (at != order_.end() && inside(*at)) {
        ++at;
    }
    order_.insert(at, id);
    // The backends order the controls by their sequence: it follows the new order.
    int sequence = 1;
    for (const int each : order_) {
        controls_.at(each)->state_.sequence = sequence++;
    }
    // Later controls continue from the end of the renumbered run, so they sort after all of these.
    nextSequence_ = sequence;
}

void Window::destroy(int id) {
    if (!controls_.contains(id)) {
        return;
    }
    // The loop iterates over a copy because the recursive calls erase from order_; children go
    // depth first, before their parent.
    for (const int child : std::vector<int>(order_)) {
        const auto found = controls_.find(child);
        if (found != controls_.end() && found->second->state_.parent == id) {
            destroy(child);
        }
    }
    controls_.erase(id);
    std::erase(order_, id);
    dirty_.erase(id);
    if (opened_) {
        // Only an opened window records removals; before open() the control was never passed to a
        // backend.
        removed_.push_back(id);
    }
    // Losing the focused control leaves the window with no focus; focusMoves is bumped and the
    // properties are marked for sending.
    if (props_.focus == id) {
        props_.focus = 0;
        ++props_.focusMoves;
        propsDirty_ = true;
    }
}

ControlTree Window::tree() const {
    std::vector<const ControlState*> ordered;
    ordered.reserve(order_.size());
    for (const int id : order_) {
        ordered.push_back(&controls_.at(id)->state_);
    }
    return ControlTree(std::move(ordered));
}

void Window::markDirty(int id) {
    dirty_.insert(id);
}

Rect Window::toDesign(Rect rect) const {
    const Rect now = props_.rect;
    // A rect in the current size is scaled back to design units by the ratio of the design size to
    // the current size: design width 200, now 400, x 100 gives 50. Integer division truncates.
    // Nothing is scaled before open, when the current size is zero or when it equals the design
    // size.
    if (!opened_ || now.width == 0 || now.height == 0 || now == designRect_) {
        return rect;
    }
    return Rect{rect.x * designRect_.width / now.width, rect.y * designRect_.height / now.height,
                rect.width * designRect_.width / now.width,
                rect.height * designRect_.height / now.height};
}

void Window::updateItems(Control& control) {
    if (control.state_.kind != ControlKind::List) {
        return;
    }
    const int height = control.state_.rect.height;
    // A list without a height counts 10 visible rows; otherwise visibleItems decides from the
    // height and the header. The list is marked dirty only when the count changes.
    const int items = height > 0 ? visibleItems(height, control.state_.list.header) : 10;
    if (control.state_.list.items != items) {
        control.state_.list.items = items;
        markDirty(control.state_.id);
    }
}

// --- Window properties ----------------------------------------------------------------

void Window::setCaption(std::string caption) {
    props_.caption = std::move(caption);
    propsDirty_ = true;
}

void Window::setRect(Rect rect) {
    props_.rect = rect;
    // Before open() the rect is also the design rect; after open() it changes only the current
    // size, which toDesign scales against.
    if (!opened_) {
        designRect_ = rect;
    }
    propsDirty_ = true;
}

void Window::setKind(WindowKind kind) {
    props_.kind = kind;
    propsDirty_ = true;
}

void Window::setSystemMenu(bool on) {
    props_.systemMenu = on;
    propsDirty_ = true;
}

void Window::setResizable(bool on) {
    props_.resizable = on;
    propsDirty_ = true;
}

void Window::setProportional(bool on) {
    props_.proportional = on;
    propsDirty_ = true;
}

void Window::setMinSize(int width, int height) {
    props_.minWidth = width;
    props_.minHeight = height;
    propsDirty_ = true;
}

void Window::setTimer(int hundredths) {
    props_.timer = hundredths;
    propsDirty_ = true;
}

void Window::setIcon(std::string icon) {
    props_.icon = std::move(icon);
    propsDirty_ = true;
}

void Window::setWallpaper(std::string picture) {
    props_.wallpaper = std::move(picture);
    propsDirty_ = true;
}

void Window::setFont(FontSpec font) {
    props_.font = std::move(font);
    propsDirty_ = true;
}

void Window::setStatusZones(std::vector<int> widths) {
    // Zones that remain keep their texts; zones beyond the new count are dropped.
    props_.status.resize(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        props_.status[i].width = widths[i];
    }
    propsDirty_ = true;
}

void Window::setStatus(int zone, std::string text) {
    // Zones are 1-based and zone 0 or below is ignored. A zone past the end grows the list with
    // empty zones, so setStatus(3, ...) on a window with one zone leaves three.
    if (zone < 1) {
        return;
    }
    if (static_cast<std::size_t>(zone) > props_.status.size()) {
        props_.status.resize(static_cast<std::size_t>(zone));
    }
    auto& shown = props_.status[static_cast<std::size_t>(zone - 1)].text;
    // An unchanged text marks nothing, so writing the same status again sends no update.
    if (shown != text) {
        shown = std::move(text);
        propsDirty_ = true;
    }
}

std::string Window::status(int zone) const {
    if (zone < 1 || static_cast<std::size_t>(zone) > props_.status.size()) {
        return {};
    }
    return props_.status[static_cast<std::size_t>(zone - 1)].text;
}

void Window::alertKey(int key) {
    props_.alertedKeys.insert(key);
    propsDirty_ = true;
}

void Window::setProperty(std::string name, std::string value) {
    props_.properties[std::move(name)] = std::move(value);
    propsDirty_ = true;
}

std::string Window::property(std::string_view name) const {
    const auto found = props_.properties.find(name);
    return found == props_.properties.end() ? std::string{} : found->second;
}

// --- Life -----------------------------------------------------------------------------

void Window::open() {
    if (opened_) {
        return;
    }
    // The window's events go to the queue of the thread that made it, so only that thread may open
    // it.
    if (events_->thread() != currentThreadId()) {
        throw std::logic_error("a window opens on the thread that made it");
    }
    backend_ = currentBackend();
    // The design rects are fixed here, and later resizes are scaled back against them.
    designRect_ = props_.rect;
    for (auto& [id, control] : controls_) {
        control->designRect_ = control->state_.rect;
    }
    // refresh() shows the bound variables in the controls before the first snapshot is taken.
    refresh();
    // A focus that was never set, or that names a destroyed control, moves to the tree's first tab
    // stop.
    if (props_.focus == 0 || !controls_.contains(props_.focus)) {
        props_.focus = tree().firstTabStop();
    }
    opened_ = true;
    threadWindows().push_back(this);
    // The change lists are cleared because the snapshot below already carries every control and
    // property.
    dirty_.clear();
    removed_.clear();
    propsDirty_ = false;
    backend_->windowOpened(snapshot());
    noteWindowOpened(id_, events_);
}

WindowSnapshot Window::snapshot() const {
    WindowSnapshot window;
    window.id = id_;
    window.thread = events_->thread();
    window.events = events_;
    window.props = props_;
    window.controls.reserve(order_.size());
    for (const int id : order_) {
        window.controls.push_back(controls_.at(id)->state_);
    }
    return window;
}

void Window::close() {
    // A window that was never opened or is already closed has nothing to undo, so the destructor's
    // call after an explicit close() does nothing.
    if (!opened_ || closed_) {
        return;
    }
    closed_ = true;
    std::erase(threadWindows(), this);
    backend_->windowClosed(id_);
    // Events still queued for this window are dropped, together with its taken-input mark.
    events_->discard(id_);
    noteWindowClosed(id_, events_->thread());
}

void Window::flush() {
    if (!opened_ || closed_) {
        return;
    }
    // Changes go out in this order: properties first, then removals, then the changed control
    // states.
    if (propsDirty_) {
        propsDirty_ = false;
        backend_->windowChanged(id_, props_);
    }
    if (!removed_.empty()) {
        // std::exchange hands the list over and leaves removed_ empty in one step.
        backend_->controlsRemoved(id_, std::exchange(removed_, {}));
    }
    if (!dirty_.empty()) {
        std::vector<ControlState> changed;
        // Walking order_ instead of dirty_ sends the changed states in declaration order rather
        // than by number.
        for (const int id : order_) {
            if (dirty_.contains(id)) {
                changed.push_back(controls_.at(id)->state_);
            }
        }
        dirty_.clear();
        backend_->controlsChanged(id_, std::move(changed));
    }
}

} // namespace rt::ui
