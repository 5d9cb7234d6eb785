/*
 * Keeps, on the GUI thread, the views of the open windows and requests by id, carries out the
 * model's calls on them, and filters the whole application's input. A window is usable only while
 * it is the newest window of its thread and no request is open on that thread. Input to an
 * unusable window is swallowed: a mouse press or key beeps and brings forward whatever blocks it.
 * Each opening gets a growing sequence number that orders windows, and answered requests wait in
 * finished_ until the event loop turns.
 */
#include "runtime/qt/gui_host.h"

#include "runtime/qt/control_view.h"
#include "runtime/qt/qt_keys.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace rt::qt {

using rt::ui::EventKind;

namespace {

// KeyPress is not listed here because eventFilter handles it on its own path; KeyRelease is listed
// so that it is blocked along with the other input.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The walk starts at the object's parent, so nothing counts as its own ancestor, and a null object
// gives false.
bool isAncestorOf(const QObject* ancestor, const QObject* object) {
    for (const QObject* current = object ? object->parent() : nullptr; current != nullptr;
         current = current->parent()) {
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

GuiHost::GuiHost() {
    seeKeysFirst();
}

// The filter is removed so that the application sends no more events to a host being destroyed.
GuiHost::~GuiHost() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
    requests_.clear();
    finished_.clear();
    // Children before the frame that holds them.
    while (!windows_.empty()) {
        // Each pass erases the window with the highest openSequence, so windows close in the
        // reverse of their opening order.
        auto newest =
            std::max_element(windows_.begin(), windows_.end(), [](const auto& a, const auto& b) {
                return a.second->openSequence() < b.second->openSequence();
            });
        windows_.erase(newest);
    }
}

// --- From the model -------------------------------------------------------------------

void GuiHost::openWindow(rt::ui::WindowSnapshot snapshot) {
    const auto id = snapshot.id;
    const auto thread = snapshot.thread;
    // sequence_ is increased before use, so each window gets a larger number than every earlier
    // one; windowsInOrder, newestOf and usable all rely on this.
    auto view = std::make_unique<WindowView>(*this, std::move(snapshot), ++sequence_);
    WindowView& shown = *view;
    windows_[id] = std::move(view);
    active_ = id;
    // The new window becomes active, and refreshUsable makes the older windows of its thread
    // unusable.
    refreshUsable(thread);
    // A wait cursor already set for the thread also shows on a window opened later.
    shown.setWaitCursor(waitCursors_.contains(thread));
    shown.show();
    // Runs again after each opening so that the host's filter stays the last one installed, above
    // any filter the new window added.
    seeKeysFirst();
    releaseHeld();
}

void GuiHost::seeKeysFirst() {
    // The frame's area of windows filters the application's keys too, and takes Ctrl+Tab for
    // itself; the filter installed last sees each event first.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    lastInput_ = std::make_unique<LastInputWatch>();
}

void GuiHost::changeWindow(rt::ui::WindowId id, rt::ui::WindowProps props) {
    if (WindowView* view = window(id)) {
        view->changeProps(std::move(props));
    }
}

void GuiHost::changeControls(rt::ui::WindowId id, std::vector<rt::ui::ControlState> controls) {
    if (WindowView* view = window(id)) {
        view->changeControls(std::move(controls));
    }
}

void GuiHost::removeControls(rt::ui::WindowId id, std::vector<int> ids) {
    if (WindowView* view = window(id)) {
        view->removeControls(ids);
    }
}

void GuiHost::closeWindow(rt::ui::WindowId id) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) {
        return;
    }
    const rt::ThreadId thread = found->second->thread();
    found->second->closeByProgram();
    windows_.erase(found);
    // A new active window is chosen only when the closed window was the active one.
    if (active_ == id) {
        active_ = 0;
        // The window under it on the same thread becomes active again.
        if (WindowView* below = newestOf(thread)) {
            active_ = below->id();
            below->activate();
            // GainFocus tells the model that the window under the closed one now has the focus.
            below->post(EventKind::GainFocus, 0);
        }
    }
    refreshUsable(thread);
    releaseHeld();
}

void GuiHost::pressKey(rt::ui::WindowId id, int key, char character) {
    if (WindowView* view = window(id)) {
        view->pressKey(key, character);
    }
}

// Unknown ids give false. The view is not removed here: it stays in windows_ until the model calls
// closeWindow.
bool GuiHost::closeAsked(rt::ui::WindowId id) {
    WindowView* view = window(id);
    if (view == nullptr) {
        return false;
    }
    view->leaveByClosing();
    view->post(EventKind::CloseWindow, 0);
    return true;
}

void GuiHost::openRequest(rt::ui::Request request) {
    const auto id = request.id;
    const auto thread = request.thread;
    auto view = makeRequestView(*this, std::move(request));
    RequestView& shown = *view;
    requests_[id] = std::move(view);
    refreshUsable(thread);
    // The dialog's parent is the newest window of its thread, else the frame, else none.
    QWidget* parent = nullptr;
    if (WindowView* owner = newestOf(thread)) {
        parent = owner->root();
    } else if (WindowView* main = frame()) {
        parent = main->root();
    }
    shown.open(parent);
    releaseHeld();
}

void GuiHost::beep() {
    // beeps_ counts every beep the host makes.
    ++beeps_;
    QApplication::beep();
}

// waitCursors_ is remembered so that openWindow can give the wait cursor to windows opened later.
void GuiHost::setWaitCursor(rt::ThreadId thread, bool on) {
    if (on) {
        waitCursors_.insert(thread);
    } else {
        waitCursors_.erase(thread);
    }
    for (auto& [id, view] : windows_) {
        if (view->thread() == thread) {
            view->setWaitCursor(on);
        }
    }
}

// --- Looking --------------------------------------------------------------------------

WindowView* GuiHost::window(rt::ui::WindowId id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

std::vector<WindowView*> GuiHost::windowsInOrder() const {
    std::vector<WindowView*> views;
    for (const auto& [id, view] : windows_) {
        views.push_back(view.get());
    }
    std::sort(views.begin(), views.end(), [](const WindowView* a, const WindowView* b) {
        return a->openSequence() < b->openSequence();
    });
    return views;
}

WindowView* GuiHost::frame() const {
    for (const auto& [id, view] : windows_) {
        if (view->isFrame()) {
            return view.get();
        }
    }
    return nullptr;
}

WindowView* GuiHost::newestOf(rt::ThreadId thread) const {
    WindowView* newest = nullptr;
    for (const auto& [id, view] : windows_) {
        if (view->thread() == thread &&
            (newest == nullptr || view->openSequence() > newest->openSequence())) {
            newest = view.get();
        }
    }
    return newest;
}

// For example, if thread 1 has windows with sequence 2 and 5, only 5 is usable, and an open
// request on thread 1 makes 5 unusable as well.
bool GuiHost::usable(const WindowView& window) const {
    for (const auto& [id, other] : windows_) {
        if (other->thread() == window.thread() && other->openSequence() > window.openSequence()) {
            return false;
        }
    }
    return !requestOpenOn(window.thread());
}

bool GuiHost::requestOpenOn(rt::ThreadId thread) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const auto& open) { return open.second->request().thread == thread; });
}

std::vector<RequestView*> GuiHost::requestsInOrder() const {
    std::vector<RequestView*> views;
    for (const auto& [id, view] : requests_) {
        views.push_back(view.get()); // ids grow with time
    }
    return views;
}

RequestView* GuiHost::request(rt::ui::RequestId id) const {
    const auto found = requests_.find(id);
    return found == requests_.end() ? nullptr : found->second.get();
}

// --- Bookkeeping ----------------------------------------------------------------------

void GuiHost::activateByUser(WindowView& window) {
    // GainFocus is posted only when the active window changes, so repeated clicks in the same
    // window send nothing.
    if (active_ != window.id()) {
        active_ = window.id();
        window.post(EventKind::GainFocus, 0);
    }
}

void GuiHost::requestAnswered(rt::ui::RequestId id) {
    const auto found = requests_.find(id);
    if (found == requests_.end()) {
        return;
    }
    const rt::ThreadId thread = found->second->request().thread;
    // The view may be running one of its own handlers: it goes once they have returned.
    finished_.push_back(std::move(found->second));
    requests_.erase(found);
    // The zero-delay timer runs once control is back in the event loop, after the view's handlers
    // have returned.
    QTimer::singleShot(0, this, [this] { finished_.clear(); });
    // The request was erased just before, so the thread's windows can become usable again.
    refreshUsable(thread);
    // The window that asked takes the keyboard back (and stays in front).
    if (WindowView* asker = newestOf(thread); asker != nullptr && usable(*asker)) {
        activateByUser(*asker);
        asker->activate();
    }
    releaseHeld();
}

void GuiHost::bringForward(rt::ThreadId thread) {
    RequestView* request = nullptr;
    // An open request takes precedence over the thread's windows: the newest request's top-level
    // window is raised instead.
    for (const auto& [id, view] : requests_) {
        if (view->request().thread == thread) {
            request = view.get(); // ids grow with time: the newest stays
        }
    }
    if (request != nullptr) {
        if (QWidget* widget = request->widget()) {
            widget->window()->raise();
            widget->window()->activateWindow();
        }
        return;
    }
    if (WindowView* newest = newestOf(thread)) {
        activateByUser(*newest);
        newest->activate();
    }
}

bool GuiHost::frameBackgroundOverBlocked(WindowView& frame, QObject* watched) {
    QMdiArea* area = frame.mdiArea();
    // Only presses on the frame's MDI area or its viewport concern this check.
    if (area == nullptr || (watched != area && watched != area->viewport())) {
        return false;
    }
    const QMdiSubWindow* active = area->activeSubWindow();
    for (const auto& [id, view] : windows_) {
        // When the active subwindow belongs to an unusable window, the press is swallowed and its
        // blocker is brought forward.
        if (active != nullptr && view->root() == active && !usable(*view)) {
            bringForward(view->thread());
            return true;
        }
    }
    return false;
}

std::optional<rt::ThreadId> GuiHost::blockedThreadOf(WindowView& window) {
    // Gives the thread that blocks this window: its own thread when it is unusable, or, for a
    // frame, the thread of an unusable active subwindow.
    if (!usable(window)) {
        return window.thread();
    }
    const QMdiArea* area = window.isFrame() ? window.mdiArea() : nullptr;
    const QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
    if (active == nullptr) {
        return std::nullopt;
    }
    for (const auto& [id, view] : windows_) {
        if (view->root() == active && !usable(*view)) {
            return view->thread();
        }
    }
    return std::nullopt;
}

void GuiHost::windowActivated(WindowView& activated) {
    // Looked at once the window manager's activation has settled: the window that was in
    // front may just have closed, which makes this one active and usable again.
    const rt::ui::WindowId id = activated.id();
    // The timer captures the id, not the view, because the window may be closed before it fires;
    // the view is looked up again.
    QTimer::singleShot(0, this, [this, id] {
        WindowView* shown = window(id);
        // Acts only if this window is still the application's active window when the timer fires.
        if (shown == nullptr || shown->root() == nullptr ||
            QApplication::activeWindow() != shown->root()->window()) {
            return;
        }
        if (const auto thread = blockedThreadOf(*shown)) {
            bringForward(*thread);
        }
    });
}

void GuiHost::refreshUsable(rt::ThreadId thread) {
    for (auto& [id, view] : windows_) {
        if (view->thread() == thread) {
            view->setUsable(usable(*view));
        }
    }
}

bool GuiHost::alertedClick(WindowView& window, int control, const QMouseEvent& mouse) {
    // A click on a control that takes no focus (an image, a string) is the program's when it
    // alerts that button; controls that take the focus (a list) see to their own buttons.
    const ControlView* target = window.control(control);
    if (target == nullptr || rt::ui::takesFocus(target->state().kind)) {
        return false;
    }
    // A double click becomes mouseLeft2 whatever its button; otherwise right and middle have their
    // own codes, and any other button counts as left.
    int code = rt::ui::key::mouseLeft;
    if (mouse.type() == QEvent::MouseButtonDblClick) {
        code = rt::ui::key::mouseLeft2;
    } else if (mouse.button() == Qt::RightButton) {
        code = rt::ui::key::mouseRight;
    } else if (mouse.button() == Qt::MiddleButton) {
        code = rt::ui::key::mouseCenter;
    }
    // Only buttons the control alerts become AlertKey events, and returning true swallows that
    // click.
    if (!target->state().alertedKeys.contains(code)) {
        return false;
    }
    rt::ui::Event alert = window.eventFor(EventKind::AlertKey, control);
    alert.key = code;
    window.post(std::move(alert));
    return true;
}

WindowView* GuiHost::viewOf(QObject* object, int* control) const {
    int found = 0;
    for (QObject* current = object; current != nullptr; current = current->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(current)) {
            // Only the first control id met on the way up is kept, so the nearest marked widget
            // names the control; control stays 0 if none is marked.
            if (found == 0) {
                const QVariant id = widget->property(controlProperty);
                if (id.isValid()) {
                    found = id.toInt();
                }
            }
            const QVariant windowId = widget->property(windowProperty);
            // The window property ends the walk and decides the window view.
            if (windowId.isValid()) {
                if (control != nullptr) {
                    *control = found;
                }
                return window(windowId.toULongLong());
            }
            if (widget->isWindow()) {
                // A window of its own that is no program window: a message box or standard
                // dialog (a child window of its thread's window, which waits for it), an open
                // menu or a drop-down. It takes its input itself.
                return nullptr;
            }
        }
    }
    return nullptr;
}

bool GuiHost::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (isUserInput(type)) {
        return userInputFilter(watched, event);
    }
    switch (type) {
    case QEvent::KeyPress:
        return keyPressFilter(watched, event);
    case QEvent::ShortcutOverride:
        return shortcutOverrideFilter(watched, event);
    case QEvent::WindowActivate:
        // WindowActivate and FocusIn are only watched, never consumed.
        windowActivateSeen(watched);
        return false;
    case QEvent::FocusIn:
        focusInSeen(watched, *static_cast<QFocusEvent*>(event));
        return false;
    default:
        return false;
    }
}

bool GuiHost::keyPressFilter(QObject* watched, QEvent* event) {
    int control = 0;
    WindowView* view = viewOf(watched, &control);
    // While the view's forwardingKey() is true, keys pass through untouched.
    if (view == nullptr || view->forwardingKey()) {
        return false;
    }
    if (qobject_cast<QMenuBar*>(watched) != nullptr) {
        // The menu bar's keys are its own (Esc gives the keyboard back), also those that it
        // leaves to the frame.
        lastKey_ = event;
        lastKeyReceiver_ = watched;
        return false;
    }
    // A key for an unusable window is swallowed after a beep and brings forward the window or
    // request that blocks it.
    if (!usable(*view)) {
        beep();
        bringForward(view->thread());
        return true;
    }
    // A key that its widget left alone goes on to the widget's parents: it was seen.
    if (event == lastKey_ && isAncestorOf(watched, lastKeyReceiver_)) {
        return false;
    }
    // holds() may take the event to keep for later; then it is consumed here.
    if (holds(*view, watched, event)) {
        return true;
    }
    lastKey_ = event;
    lastKeyReceiver_ = watched;
    if (active_ != view->id()) {
        activateByUser(*view);
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Accelerators are tried before the translated key; a key that maps to neither a code nor a
    // character goes on to Qt.
    if (acceleratorKey(*view, key)) {
        return true;
    }
    const TypedKey typed = typedKey(key);
    if (typed.code == 0 && typed.character == 0) {
        return false;
    }
    return view->handleKey(typed.code, typed.character);
}

bool GuiHost::userInputFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    int control = 0;
    WindowView* view = viewOf(watched, &control);
    if (view == nullptr) {
        return false;
    }
    if (!usable(*view)) {
        // All input to an unusable window is swallowed, but only a press beeps, so releases and
        // wheel turns stay silent.
        if (type == QEvent::MouseButtonPress) {
            beep();
            bringForward(view->thread());
        }
        return true;
    }
    if (type == QEvent::MouseButtonPress && view->isFrame() &&
        frameBackgroundOverBlocked(*view, watched)) {
        return true;
    }
    if (holds(*view, watched, event)) {
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        view->releaseClientSize();
        if (active_ != view->id()) {
            activateByUser(*view);
        }
    }
    // Only presses and double clicks can become alerts; other input passes on to Qt.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        return alertedClick(*view, control, *static_cast<QMouseEvent*>(event));
    }
    return false;
}

bool GuiHost::shortcutOverrideFilter(QObject* watched, QEvent* event) {
    // A key that waits its turn must not act as a shortcut before it: claimed here, it
    // comes as a key press, is held, and meets the shortcuts when its turn comes.
    // A letter that the window holds is the window's, not the frame menu's: claimed here, it
    // comes as a key press (keyPressFilter).
    WindowView* view = viewOf(watched, nullptr);
    if (view != nullptr && !view->forwardingKey() && usable(*view) &&
        (waitsForThread(view->thread()) ||
         takesAcceleratorFirst(*view, *static_cast<QKeyEvent*>(event)))) {
        // Accepting a ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
        // shortcut.
        event->accept();
        return true;
    }
    return false;
}

void GuiHost::windowActivateSeen(QObject* watched) {
    // Sent to a window's widgets too: the window itself answers.
    WindowView* view = viewOf(watched, nullptr);
    // Only the window's own root widget, when it is a top-level window, reports the activation.
    if (view != nullptr && view->root() != nullptr && watched == view->root() &&
        view->root()->isWindow()) {
        windowActivated(*view);
    }
}

void GuiHost::focusInSeen(QObject* watched, const QFocusEvent& focus) {
    const auto reason = focus.reason();
    // Only focus given by the mouse or by a shortcut is reported here as the user's; focus for any
    // other reason is ignored.
    if (reason != Qt::MouseFocusReason && reason != Qt::ShortcutFocusReason) {
        return;
    }
    int control = 0;
    WindowView* view = viewOf(watched, &control);
    // Nothing is reported when no control was found, when the control already has the focus, or
    // when the window is unusable.
    if (view != nullptr && control != 0 && control != view->focus() && usable(*view)) {
        view->focusByUser(control, false);
    }
}

} // namespace rt::qt
