/*
 * Acts as the user on the Qt widgets for a driver thread and reads back what the widgets show.
 * Most queries and every action hand a lambda over the GuiHost to onGui, and runOnGui runs such
 * work on the host's thread, blocks until it has finished, passes the hand-over between the two
 * threads and rethrows any DriverError on the caller's side. An action first makes its window
 * usable and active (usableWindow), then requires a visible, enabled control (activeControl), and
 * then imitates a person through the person:: helpers while ImmediateInput lets that input reach
 * the widgets at once. Lookups by name or reference answer from the headless mirror, while shown
 * texts, rows and flags are read from the widgets themselves. Requests such as message boxes,
 * pop-up menus and dialogs are addressed as the newest open view of one spec alternative, and the
 * waiting calls combine rt::waitUntilAllIdle with a round trip to the main thread.
 */
#include "runtime/qt/qt_driver.h"

#include "runtime/core/text.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/hand_over.h"
#include "runtime/qt/list_view.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_backend.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/request_views.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/text_match.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QThread>
#include <QWidget>
#include <exception>
#include <sstream>

namespace rt::qt {

using rt::ui::ControlKind;
using rt::ui::DriverError;
using rt::ui::EventKind;
namespace key = rt::ui::key;

namespace {

// Names a control in error messages: its text in quotes, or, when it has no text, its kind name
// followed by " #" and its id, so a control with no text and id 7 ends in " #7".
std::string controlName(const rt::ui::ControlState& state) {
    return state.text.empty()
               ? std::string(rt::ui::kindName(state.kind)) + " #" + std::to_string(state.id)
               : "\"" + state.text + "\"";
}

// True only for letters, digits and space without Ctrl or Alt. Shift may be set, since only the
// base code is compared; these are the keys for which sendKey can derive the typed character
// itself.
bool isCharacterKey(int code) noexcept {
    const int plain = key::base(code);
    return !key::hasCtrl(code) && !key::hasAlt(code) &&
           ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9') ||
            plain == key::space);
}

// An unknown or closed window id becomes a DriverError rather than a null pointer, so every caller
// can work on a reference.
WindowView& windowOf(GuiHost& host, rt::ui::WindowId id) {
    WindowView* view = host.window(id);
    if (view == nullptr) {
        throw DriverError("the window is not open");
    }
    return *view;
}

// The window that takes the keys becomes this widget's window, as the window manager makes
// the window that a person turns to the active one (at once, not when the window system
// gets round to it).
void bringToFront(QWidget* widget) {
    // widget->window() gives the top-level widget. Activation is only asked for when that widget
    // is not already active, and a null widget changes nothing.
    QWidget* top = widget != nullptr ? widget->window() : nullptr;
    if (top != nullptr && QApplication::activeWindow() != top) {
        QApplication::setActiveWindow(top);
    }
}

// The window, ready for the user's action: it takes input, and it is the active window.
WindowView& usableWindow(GuiHost& host, rt::ui::WindowId id) {
    WindowView& view = windowOf(host, id);
    // The host decides whether the window takes input; a window covered by another window or
    // message of its thread is refused before any input is sent to it.
    if (!host.usable(view)) {
        throw DriverError("the window \"" + view.props().caption +
                          "\" takes no input: a window or message of its thread is open over it");
    }
    // Only a window that is not yet active is activated, both in the host's record of the user's
    // activation and on the view, so repeated steps on the same window do not activate it again.
    if (host.active() != id) {
        host.activateByUser(view);
        view.activate();
    }
    // The Qt active window is set even when the host already counts this window as active, because
    // the window system's own activation can lag behind.
    bringToFront(view.root());
    return view;
}

ControlView& controlOf(WindowView& window, int id) {
    // Controls are addressed by their model id; an unknown id raises a DriverError naming the
    // window's caption and the id.
    ControlView* view = window.control(id);
    if (view == nullptr) {
        throw DriverError("the window \"" + window.props().caption + "\" has no control " +
                          std::to_string(id));
    }
    return *view;
}

// A control that the user can reach: visible and enabled.
ControlView& activeControl(WindowView& window, int id) {
    ControlView& view = controlOf(window, id);
    // Both checks read the window's tree of control states, not the Qt widget, and a hidden
    // control is reported as hidden before its enabling is looked at.
    const auto tree = window.tree();
    if (!tree.visible(view.state())) {
        throw DriverError("the control " + controlName(view.state()) + " is hidden");
    }
    if (!tree.enabled(view.state())) {
        throw DriverError("the control " + controlName(view.state()) + " is disabled");
    }
    return view;
}

ListControlView& listOf(ControlView& view) {
    // Only controls shown by a ListControlView can click rows, expanders and headers or drag a
    // thumb; any other control raises a DriverError here.
    auto* list = dynamic_cast<ListControlView*>(&view);
    if (list == nullptr) {
        throw DriverError("the control is no list");
    }
    return *list;
}

// A key as a person presses it: on the widget that has the keyboard focus in the window.
void sendKey(WindowView& window, int code, char character) {
    // A character is derived only when the caller gave none: the code of 'A' without Shift gives
    // 'a', with Shift it gives 'A', digits and space pass unchanged, and Ctrl or Alt combinations
    // keep character 0.
    if (character == 0 && isCharacterKey(code)) {
        character = static_cast<char>(key::base(code));
        if (!key::hasShift(code) && character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    // The key goes where the window's focus is: the focused control's focus target, or the
    // window's root when no control is focused or the focused one has no target; keyReceiver then
    // picks the receiving widget from the root and that fallback.
    ControlView* focused = window.control(window.focus());
    QWidget* fallback = focused != nullptr && focused->focusTarget() != nullptr
                            ? focused->focusTarget()
                            : window.root();
    person::key(person::keyReceiver(window.root(), fallback), code, character);
}

// The mouse button of a key code pressed on the middle of the control's widget.
void clickOn(WindowView& window, const ControlView& control, int code) {
    // A control with no widget of its own is clicked on the window's client area instead.
    QWidget* target = control.widget() != nullptr ? control.widget() : window.client();
    // Only the double-click code makes a double click, at the widget's centre; other codes click
    // once, the right and centre codes with their buttons and anything else with the left button.
    if (code == key::mouseLeft2) {
        person::doubleClick(target, target->rect().center());
        return;
    }
    person::clickMiddle(target, code == key::mouseRight    ? Qt::RightButton
                                : code == key::mouseCenter ? Qt::MiddleButton
                                                           : Qt::LeftButton);
}

// A person gives the control the keyboard focus: a click into an edited control after its
// text, a click on
// the chosen row of a list (or below its rows). Other controls (buttons, boxes, drop lists,
// whose click would press or open them) are focused as the window's own focus moves.
void giveFocus(WindowView& window, ControlView& control) {
    QWidget* target = control.focusTarget();
    // Nothing is clicked when the model and Qt already agree that this control holds the focus.
    if (window.focus() == control.id() && target != nullptr && target->hasFocus()) {
        return;
    }
    const auto kind = control.state().kind;
    // Editable controls other than drop lists get a real click, so Qt's focus and text cursor move
    // as they would for a person.
    if (target != nullptr && target->isVisible() && rt::ui::isEditable(kind) &&
        kind != ControlKind::DropList) {
        // Near the right end of its text field, after the text, where the typing goes on (a
        // spin box's arrows lie beyond its field).
        QRect field = target->rect();
        // For a spin box only the edit field counts, so the click cannot land on an arrow and step
        // the value.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) {
            QStyleOptionSpinBox option;
            option.initFrom(spin);
            option.subControls = QStyle::SC_All;
            field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                  QStyle::SC_SpinBoxEditField, spin);
        }
        // The click lies three pixels inside the field's right edge but never left of its left
        // edge: a field spanning x 0 to 99 is clicked at x 96, while a field only two pixels wide
        // is clicked at its left edge.
        person::click(target,
                      QPoint(std::max(field.left(), field.right() - 3), field.center().y()));
    } else if (auto* list = dynamic_cast<ListControlView*>(&control)) {
        // The chosen row is clicked again so that the selection stays; with no valid selection (0,
        // or past the last row) row 0 is clicked, which is below the rows.
        const int selected = control.state().list.selected;
        const int rows = static_cast<int>(control.state().list.rows.size());
        list->clickRow(selected >= 1 && selected <= rows ? selected : 0, Qt::LeftButton, false);
    }
    // Controls that got no click, and clicks that did not move the model's focus, have their focus
    // set directly in the model.
    if (window.focus() != control.id()) {
        window.focusByUser(control.id(), false);
    }
}

// Names the request spec alternatives by their variant index; newestRequest's callers pass the
// same numbers (0 for a message box up to 5 for a printer dialog), and any index past 4 is named a
// printer dialog.
const char* requestName(std::size_t index) {
    switch (index) {
    case 0:
        return "message box";
    case 1:
        return "pop-up menu";
    case 2:
        return "file dialog";
    case 3:
        return "font dialog";
    case 4:
        return "colour dialog";
    default:
        return "printer dialog";
    }
}

// The newest open request view of a kind (and id, when not 0).
template <class View>
View& newestRequest(GuiHost& host, std::size_t kind, rt::ui::RequestId id = 0) {
    // The scan runs from the end of the host's request order; a request that matches kind and id
    // but is not of the view type View is skipped, and if nothing matches a DriverError names the
    // kind.
    const auto open = host.requestsInOrder();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->request().spec.index() == kind && (id == 0 || (*it)->id() == id)) {
            if (auto* view = dynamic_cast<View*>(*it)) {
                return *view;
            }
        }
    }
    throw DriverError(std::string("no ") + requestName(kind) + " is open");
}

// While it lives, the input that the driver sends goes to the widgets at once, also when the
// window's thread is still busy: a driver's step (typing a text, choosing in a drop list,
// a double click) reads back what it did before the thread has had a turn, and the runner
// waits for the threads between its steps itself.
class ImmediateInput {
public:
    // The previous setting is kept so that a nested use restores it rather than switching
    // immediate input off.
    explicit ImmediateInput(GuiHost& host) : host_(host), before_(host.immediateInput()) {
        host_.setImmediateInput(true);
    }
    // The setting is also restored when the work throws, since the guard is destroyed while the
    // exception unwinds.
    ~ImmediateInput() { host_.setImmediateInput(before_); }
    ImmediateInput(const ImmediateInput&) = delete;
    ImmediateInput& operator=(const ImmediateInput&) = delete;

private:
    GuiHost& host_;
    bool before_;
};

} // namespace

// Name and reference lookups answer from the mirror on the calling thread, without a round trip to
// the main thread.
const rt::ui::HeadlessBackend& QtDriver::mirror() const {
    return backend_.mirror();
}

// Runs work against the GuiHost on the host's thread and returns only after it has finished; an
// exception thrown by work is stored and rethrown on the calling thread once the hand-over is
// back.
void QtDriver::runOnGui(const std::function<void(GuiHost&)>& work) const {
    GuiHost* host = backend_.host();
    // A backend without a host (after shutdown) cannot run anything, so the caller gets a
    // DriverError instead.
    if (host == nullptr) {
        throw DriverError("the Qt backend has shut down");
    }
    std::exception_ptr failure;
    // The main thread holds the hand-over only while the work runs; because the catch keeps every
    // exception, give() is reached even when the work fails.
    const auto run = [&] {
        handOver::take();
        try {
            // The guard lives inside the try, so immediate input is restored before the hand-over
            // is given back.
            const ImmediateInput immediate(*host);
            work(*host);
        } catch (...) {
            failure = std::current_exception();
        }
        handOver::give();
    };
    // On the host's own thread a blocking queued call would wait for itself, so the work runs
    // directly.
    if (QThread::currentThread() == host->thread()) {
        run();
    } else {
        // The caller gives up the hand-over before blocking, so the main thread can take it inside
        // run, and takes it back only after the work has returned.
        handOver::give();
        QMetaObject::invokeMethod(host, run, Qt::BlockingQueuedConnection);
        handOver::take();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// --- Waiting --------------------------------------------------------------------------

bool QtDriver::waitIdle(std::chrono::milliseconds timeout) const {
    // One deadline covers all rounds, so repeated waits cannot add up to more than the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    GuiHost* host = backend_.host();
    if (host == nullptr) {
        // Without a host only the procedure threads are waited for.
        return rt::waitUntilAllIdle(timeout);
    }
    while (true) {
        // The host's post count is read before the threads are waited for; if it has changed after
        // the round trip to the main thread, the widgets sent the threads more work and the loop
        // waits again.
        const std::uint64_t before = host->posts();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A negative remainder means the deadline has passed; both that and threads that do not go
        // idle in time give false.
        if (left.count() < 0 || !rt::waitUntilAllIdle(left)) {
            return false;
        }
        // What the threads sent before they went idle is on the widgets once the main
        // thread has come round; if that sent them something, they are busy again.
        onGui([](GuiHost&) {});
        if (host->posts() == before) {
            return true;
        }
    }
}

// Polls done after each wait for idle, whose own result is ignored: only done decides, and it is
// asked once more after the deadline's last wait before false is returned.
bool QtDriver::waitUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The remainder is clamped at zero, so a round that starts late still waits for idle with
        // no time rather than a negative one.
        const auto left = std::max(std::chrono::milliseconds(0),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now()));
        waitIdle(left);
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // A thread not yet counted (a program starting up) may still come.
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
    }
}

// --- Looking --------------------------------------------------------------------------

std::vector<rt::ui::WindowInfo> QtDriver::windows() const {
    // The snapshot is built on the main thread in the host's window order, with the same usable
    // and active tests that usableWindow applies.
    return onGui([](GuiHost& host) {
        std::vector<rt::ui::WindowInfo> infos;
        for (const WindowView* view : host.windowsInOrder()) {
            infos.push_back(rt::ui::WindowInfo{view->id(), view->props().caption, view->thread(),
                                               view->props().kind, host.usable(*view),
                                               host.active() == view->id()});
        }
        return infos;
    });
}

// The list is scanned from its end, so of several windows whose caption contains the part the last
// one listed wins; an empty part matches any caption.
std::optional<rt::ui::WindowInfo> QtDriver::findWindow(std::string_view captionPart) const {
    const auto open = windows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->caption.find(captionPart) != std::string::npos) {
            return *it;
        }
    }
    return std::nullopt;
}

rt::ui::WindowProps QtDriver::windowProps(rt::ui::WindowId window) const {
    return onGui([window](GuiHost& host) {
        const WindowView& view = windowOf(host, window);
        rt::ui::WindowProps props = view.props();
        props.focus = view.focus(); // where the person's keys go, moved by them or the program
        return props;
    });
}

std::vector<rt::ui::ControlState> QtDriver::controls(rt::ui::WindowId window) const {
    return onGui([window](GuiHost& host) {
        std::vector<rt::ui::ControlState> states;
        for (const ControlView* view : windowOf(host, window).controlsInOrder()) {
            states.push_back(view->state());
        }
        return states;
    });
}

rt::ui::ControlState QtDriver::control(rt::ui::WindowId window, int id) const {
    return onGui(
        [window, id](GuiHost& host) { return controlOf(windowOf(host, window), id).state(); });
}

// Name lookups go to the mirror, so they see the controls as the program last sent them, not the
// widgets' current state.
int QtDriver::findControl(rt::ui::WindowId window, std::string_view reference) const {
    return mirror().findControl(window, reference);
}

int QtDriver::findPressable(rt::ui::WindowId window, std::string_view text) const {
    return mirror().findPressable(window, text);
}

// Row numbers start at 1, and 0 means no row's text contains text; rows "Ann" and "Bob" with text
// "ob" give 2. The rows are read from the widgets, unlike the mirror's lookups.
int QtDriver::findRow(rt::ui::WindowId window, int list, std::string_view text) const {
    const auto rows = rowTexts(window, list);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].find(text) != std::string::npos) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int QtDriver::findColumn(rt::ui::WindowId window, int list, std::string_view headerStart) const {
    return mirror().findColumn(window, list, headerStart);
}

std::string QtDriver::shownText(rt::ui::WindowId window, int id) const {
    return onGui(
        [window, id](GuiHost& host) { return controlOf(windowOf(host, window), id).shown(); });
}

// Read from the screen's own controls: a check or radio the user set is not sent back from
// the program, so the mirror need not know it yet.
std::vector<std::string> QtDriver::readings(rt::ui::WindowId window, int id) const {
    return onGui([window, id](GuiHost& host) {
        WindowView& view = windowOf(host, window);
        const ControlView& control = controlOf(view, id);
        // The control's state is passed together with what its widget shows, so readingsOf can
        // report the screen's value.
        return rt::ui::HeadlessBackend::readingsOf(view.tree(), control.state(), control.shown());
    });
}

bool QtDriver::isEnabled(rt::ui::WindowId window, int id) const {
    return onGui([window, id](GuiHost& host) {
        WindowView& view = windowOf(host, window);
        const ControlView& control = controlOf(view, id);
        // A visible widget answers with its own Qt flag; a hidden or missing widget falls back to
        // the model tree.
        if (const QWidget* widget = control.widget(); widget != nullptr && widget->isVisible()) {
            return widget->isEnabled();
        }
        return view.tree().enabled(control.state());
    });
}

bool QtDriver::isVisible(rt::ui::WindowId window, int id) const {
    return onGui([window, id](GuiHost& host) {
        WindowView& view = windowOf(host, window);
        const ControlView& control = controlOf(view, id);
        const QWidget* widget = control.widget();
        // Items on the menu bar or tool bar are always judged by the tree, and so is a control
        // whose window is not shown.
        const bool onBars = control.state().parent == rt::ui::menuBarParent ||
                            control.state().parent == rt::ui::toolBarParent;
        if (widget != nullptr && !onBars && widget->window()->isVisible()) {
            return widget->isVisible();
        }
        return view.tree().visible(control.state());
    });
}

std::vector<std::string> QtDriver::rowTexts(rt::ui::WindowId window, int list) const {
    return onGui([window, list](GuiHost& host) {
        return controlOf(windowOf(host, window), list).rowTexts();
    });
}

// --- Acting -----------------------------------------------------------------------------

void QtDriver::focus(rt::ui::WindowId window, int control) {
    onGui([window, control](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        const ControlView& target = activeControl(view, control);
        // Only kinds that take focus can be focused; the focus is moved in the model directly,
        // without a click.
        if (!rt::ui::takesFocus(target.state().kind)) {
            throw DriverError("a " + std::string(rt::ui::kindName(target.state().kind)) +
                              " takes no focus");
        }
        view.focusByUser(control, false);
    });
}

void QtDriver::type(rt::ui::WindowId window, int control, std::string_view text) {
    onGui([window, control, typed = std::string(text)](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, control);
        const auto& state = target.state();
        if (state.readOnly) {
            throw DriverError("the control is read-only");
        }
        // Typing into a drop list means choosing: the first row whose value-column cell matches
        // the trimmed text is chosen with the mouse, and no match raises a DriverError.
        if (state.kind == ControlKind::DropList) {
            // A value column below 1 counts as column 1, so valueColumn 0 compares cells[0]; rows
            // with fewer cells than that column are skipped.
            const auto column = static_cast<std::size_t>(std::max(1, state.list.valueColumn));
            int row = 0;
            for (std::size_t i = 0; i < state.list.rows.size() && row == 0; ++i) {
                const auto& cells = state.list.rows[i].cells;
                if (column <= cells.size() &&
                    rt::equalsClipped(rt::trim(cells[column - 1].text), rt::trim(typed))) {
                    row = static_cast<int>(i) + 1;
                }
            }
            if (row == 0) {
                throw DriverError("the drop list offers no \"" + typed + "\"");
            }
            if (!target.chooseRowByMouse(row)) {
                throw DriverError("the drop list's row " + std::to_string(row) +
                                  " cannot be chosen");
            }
            return;
        }
        if (!rt::ui::isEditable(state.kind)) {
            throw DriverError("one cannot type into a " +
                              std::string(rt::ui::kindName(state.kind)));
        }
        // A click into the control, everything in it chosen and deleted, the text typed.
        giveFocus(view, target);
        // Ctrl+A then Delete clears the old text as a person would before typing the new one.
        QWidget* receiver = person::keyReceiver(view.root(), target.focusTarget());
        person::key(receiver, key::ctrl + 'A');
        person::key(receiver, key::del);
        // A newline is typed as Enter and a carriage return is dropped, so "a\r\nb" types a,
        // Enter, b.
        for (const char c : typed) {
            if (c == '\n') {
                person::key(receiver, key::enter);
            } else if (c != '\r') {
                person::key(receiver, 0, c);
            }
        }
        // Accepted as leaving the control accepts it, without moving the focus on.
        rt::ui::Event accepted = view.eventFor(EventKind::Accepted, control);
        // The event carries the value now on the screen, read after the typing.
        accepted.hasValue = true;
        accepted.value = target.screenValue();
        target.setUnmodified();
        view.post(std::move(accepted));
    });
}

void QtDriver::press(rt::ui::WindowId window, int control) {
    onGui([window, control](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, control);
        const auto kind = target.state().kind;
        // Separator items are refused first; pressByMouse gives false for kinds that cannot be
        // pressed.
        if (kind == ControlKind::Item && target.state().separator) {
            throw DriverError("a separator cannot be chosen");
        }
        if (!target.pressByMouse()) {
            throw DriverError("a " + std::string(rt::ui::kindName(kind)) + " cannot be pressed");
        }
    });
}

void QtDriver::key(rt::ui::WindowId window, int control, int code, char character) {
    onGui([window, control, code, character](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, control);
        // A mouse code on a control that takes no focus but lists that code among its alerted keys
        // becomes a click on it; otherwise a focusable control gets the focus first and the key
        // goes to whatever holds the focus.
        if (key::isMouse(code) && !rt::ui::takesFocus(target.state().kind) &&
            target.state().alertedKeys.contains(code)) {
            clickOn(view, target, code); // an image or string that alerts the button
            return;
        }
        if (rt::ui::takesFocus(target.state().kind)) {
            giveFocus(view, target);
        }
        sendKey(view, code, character);
    });
}

void QtDriver::keyToFocus(rt::ui::WindowId window, int code, char character) {
    onGui([window, code, character](GuiHost& host) {
        sendKey(usableWindow(host, window), code, character);
    });
}

void QtDriver::selectRow(rt::ui::WindowId window, int list, int row) {
    onGui([window, list, row](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, list);
        // Rows count from 1 and must exist; rows shown by a ListControlView are clicked, other row
        // controls are chosen through chooseRowByMouse, which may refuse.
        if (!rt::ui::hasRows(target.state().kind)) {
            throw DriverError("the control is no list");
        }
        const auto rows = static_cast<int>(target.state().list.rows.size());
        if (row < 1 || row > rows) {
            throw DriverError("the list has no row " + std::to_string(row) + " (it shows " +
                              std::to_string(rows) + ")");
        }
        if (auto* shown = dynamic_cast<ListControlView*>(&target)) {
            shown->clickRow(row, Qt::LeftButton, false);
        } else if (!target.chooseRowByMouse(row)) {
            throw DriverError("the row " + std::to_string(row) + " cannot be chosen");
        }
    });
}

void QtDriver::doubleClickRow(rt::ui::WindowId window, int list, int row) {
    onGui([window, list, row](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, list);
        const auto rows = static_cast<int>(target.state().list.rows.size());
        if (row < 1 || row > rows) {
            throw DriverError("the list has no row " + std::to_string(row) + " (it shows " +
                              std::to_string(rows) + ")");
        }
        // A double click needs a ListControlView; any other control raises a DriverError through
        // listOf.
        listOf(target).clickRow(row, Qt::LeftButton, true);
    });
}

void QtDriver::rightClickRow(rt::ui::WindowId window, int list, int row) {
    onGui([window, list, row](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, list);
        // Unlike the other row actions, row 0 is allowed here: a right click below the rows.
        if (row < 0 || row > static_cast<int>(target.state().list.rows.size())) {
            throw DriverError("the list has no row " + std::to_string(row));
        }
        listOf(target).clickRow(row, Qt::RightButton, false);
    });
}

void QtDriver::clickExpander(rt::ui::WindowId window, int list, int row) {
    onGui([window, list, row](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, list);
        // Rows count from 1; a row that shows no expander raises a DriverError.
        if (row < 1 || row > static_cast<int>(target.state().list.rows.size())) {
            throw DriverError("the list has no row " + std::to_string(row));
        }
        if (!listOf(target).clickExpander(row)) {
            throw DriverError("the row " + std::to_string(row) + " shows no expander");
        }
    });
}

void QtDriver::headerClick(rt::ui::WindowId window, int list, int column) {
    onGui([window, list, column](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        // The column range is left to clickHeader here, while the double click checks it against
        // the model's columns first.
        if (!listOf(activeControl(view, list)).clickHeader(column, false)) {
            throw DriverError("the list shows no header of column " + std::to_string(column));
        }
    });
}

void QtDriver::headerDoubleClick(rt::ui::WindowId window, int list, int column) {
    onGui([window, list, column](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = activeControl(view, list);
        if (column < 1 || column > static_cast<int>(target.state().list.columns.size())) {
            throw DriverError("the list has no column " + std::to_string(column));
        }
        if (!listOf(target).clickHeader(column, true)) {
            throw DriverError("the list shows no header of column " + std::to_string(column));
        }
    });
}

void QtDriver::dragThumb(rt::ui::WindowId window, int list, int thumb) {
    onGui([window, list, thumb](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        // The thumb value goes to the list view unchecked.
        listOf(activeControl(view, list)).dragThumb(thumb);
    });
}

void QtDriver::chooseTab(rt::ui::WindowId window, std::string_view tabText) {
    // The tab is found by its text in the mirror before the main thread is reached; activeControl
    // is not used, so the tab's own hidden and enabled flags are checked directly, together with
    // its sheet (the tab's parent), which must be visible and enabled in the tree.
    const int tab = findPressable(window, tabText);
    onGui([window, tab, text = std::string(tabText)](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        ControlView& target = controlOf(view, tab);
        if (target.state().kind != ControlKind::Tab) {
            throw DriverError("\"" + text + "\" is no tab");
        }
        const auto tree = view.tree();
        const auto* sheet = tree.find(target.state().parent);
        if (sheet == nullptr || !tree.visible(*sheet) || !tree.enabled(*sheet) ||
            target.state().hidden || !target.state().enabled || !target.pressByMouse()) {
            throw DriverError("the tab \"" + target.state().text + "\" cannot be chosen");
        }
    });
}

void QtDriver::close(rt::ui::WindowId window) {
    onGui([window](GuiHost& host) {
        WindowView& view = usableWindow(host, window);
        // userClose gives false when the window has no close box.
        if (!view.userClose()) {
            throw DriverError("the window \"" + view.props().caption + "\" has no close box");
        }
    });
}

void QtDriver::resize(rt::ui::WindowId window, rt::ui::Rect rect) {
    onGui([window, rect](GuiHost& host) { usableWindow(host, window).resizeByUser(rect); });
}

void QtDriver::fireTimer(rt::ui::WindowId window) {
    onGui([window](GuiHost& host) {
        // windowOf rather than usableWindow, so a timer can fire in a window that takes no input;
        // a timer of 0 or less counts as none.
        WindowView& view = windowOf(host, window);
        if (view.props().timer <= 0) {
            throw DriverError("the window \"" + view.props().caption + "\" has no timer");
        }
        view.post(EventKind::Timer, 0);
    });
}

// --- Requests -------------------------------------------------------------------------

std::vector<rt::ui::RequestInfo> QtDriver::requests() const {
    return onGui([](GuiHost& host) {
        std::vector<rt::ui::RequestInfo> infos;
        // Requests are listed in the host's order, each with its thread and spec.
        for (const RequestView* view : host.requestsInOrder()) {
            infos.push_back(
                rt::ui::RequestInfo{view->id(), view->request().thread, view->request().spec});
        }
        return infos;
    });
}

std::optional<rt::ui::RequestInfo> QtDriver::findMessage(std::string_view textPart) const {
    // Only message boxes count; the last listed box whose text contains the part wins.
    const auto open = requests();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const auto* box = std::get_if<rt::ui::MessageBoxSpec>(&it->spec);
        if (box != nullptr && box->text.find(textPart) != std::string::npos) {
            return *it;
        }
    }
    return std::nullopt;
}

void QtDriver::answerMessage(std::string_view buttonText, rt::ui::RequestId request) {
    onGui([text = std::string(buttonText), request](GuiHost& host) {
        auto& box = newestRequest<MessageBoxView>(host, 0, request);
        bringToFront(box.widget());
        // When no button matches, the error lists the buttons offered, so labels Yes and No end
        // the message in "it has [Yes] [No]".
        if (!box.press(text)) {
            std::string offered;
            for (const auto& label : box.buttonTexts()) {
                offered += " [" + label + "]";
            }
            throw DriverError("the message box has no button \"" + text + "\"; it has" + offered);
        }
    });
}

void QtDriver::answerMessageDefault(rt::ui::RequestId request) {
    onGui([request](GuiHost& host) {
        auto& box = newestRequest<MessageBoxView>(host, 0, request);
        bringToFront(box.widget());
        box.pressDefault();
    });
}

void QtDriver::keyToMessage(int code, char character, rt::ui::RequestId request) {
    onGui([code, character, request](GuiHost& host) {
        auto& box = newestRequest<MessageBoxView>(host, 0, request);
        bringToFront(box.widget());
        box.key(code, character);
    });
}

void QtDriver::choosePopup(std::string_view itemText) {
    onGui([text = std::string(itemText)](GuiHost& host) {
        // Each of the three choices either returns or raises a DriverError naming the item.
        switch (newestRequest<PopupMenuView>(host, 1).choose(text)) {
        case PopupMenuView::Choice::Chosen:
            return;
        case PopupMenuView::Choice::Disabled:
            throw DriverError("the pop-up item \"" + text + "\" is disabled");
        case PopupMenuView::Choice::Missing:
            throw DriverError("the pop-up menu has no item \"" + text + "\"");
        }
    });
}

void QtDriver::dismissPopup() {
    onGui([](GuiHost& host) { newestRequest<PopupMenuView>(host, 1).dismiss(); });
}

void QtDriver::answerFile(std::optional<std::string> path) {
    onGui([path = std::move(path)](GuiHost& host) {
        auto& dialog = newestRequest<FileDialogView>(host, 2);
        bringToFront(dialog.widget());
        // The optional path goes to answerByPerson as it is, after the dialog is brought to the
        // front.
        dialog.answerByPerson(path);
    });
}

void QtDriver::answerFont(std::optional<rt::ui::FontSpec> font) {
    onGui([font = std::move(font)](GuiHost& host) {
        auto& dialog = newestRequest<FontDialogView>(host, 3);
        // A given font is picked without bringing the dialog to the front; only cancelling first
        // activates the dialog's window, and the colour and printer dialogs below follow the same
        // split.
        if (font) {
            dialog.pick(*font);
        } else {
            bringToFront(dialog.widget());
            dialog.cancelByPerson();
        }
    });
}

void QtDriver::answerColor(std::optional<rt::ui::Color> color) {
    onGui([color](GuiHost& host) {
        auto& dialog = newestRequest<ColorDialogView>(host, 4);
        if (color) {
            dialog.finish(color);
        } else {
            bringToFront(dialog.widget());
            dialog.cancelByPerson();
        }
    });
}

void QtDriver::answerPrinter(std::optional<std::string> printer) {
    onGui([printer = std::move(printer)](GuiHost& host) {
        auto& dialog = newestRequest<PrinterDialogView>(host, 5);
        if (printer) {
            dialog.finish(printer);
        } else {
            bringToFront(dialog.widget());
            dialog.cancelByPerson();
        }
    });
}

int QtDriver::beeps() const {
    return onGui([](GuiHost& host) { return host.beeps(); });
}

bool QtDriver::waitCursorShown(rt::ThreadId thread) const {
    return onGui([thread](GuiHost& host) { return host.waitCursorShown(thread); });
}

// The mirror's description comes first, then the open requests read on the main thread; a
// std::exception while reading them, such as after shutdown, is written into the text rather than
// thrown.
std::string QtDriver::describe() const {
    std::ostringstream out;
    out << mirror().describe();
    try {
        for (const auto& request : requests()) {
            out << "  open " << requestName(request.spec.index()) << " of thread "
                << request.thread;
            if (const auto* box = std::get_if<rt::ui::MessageBoxSpec>(&request.spec)) {
                out << ": \"" << box->text << "\"";
                for (const auto& button : box->buttons) {
                    out << " [" << button.label << "]";
                }
            }
            out << '\n';
        }
    } catch (const std::exception& failure) {
        out << "  (requests unknown: " << failure.what() << ")\n";
    }
    return out.str();
}

} // namespace rt::qt
