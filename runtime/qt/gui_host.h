#pragma once

// The GUI thread's side of the Qt backend: every open window view and request view, which
// window is active and which windows take input, the count of events sent to procedure
// threads (for waiting until all is quiet), beeps and wait cursors. It lives on the main
// thread; everything here runs there.

#include "runtime/core/thread.h"
#include "runtime/qt/popup_place.h"
#include "runtime/ui/requests.h"
#include "runtime/ui/window_state.h"

#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace rt::qt {

class RequestView;
class WindowView;

class GuiHost : public QObject {
public:
    GuiHost();
    ~GuiHost() override;

    // --- From the model (queued from the procedure threads) ------------------------------
    void openWindow(rt::ui::WindowSnapshot snapshot);
    void changeWindow(rt::ui::WindowId window, rt::ui::WindowProps props);
    void changeControls(rt::ui::WindowId window, std::vector<rt::ui::ControlState> controls);
    void removeControls(rt::ui::WindowId window, std::vector<int> ids);
    void closeWindow(rt::ui::WindowId window);
    void pressKey(rt::ui::WindowId window, int key, char character);
    // The program asks the window to close (closing down): what the user typed into its
    // focused control is handed on first. False when the window is not shown.
    bool closeAsked(rt::ui::WindowId window);
    // The window's thread has handled the events sent to it up to `input` and waits for its
    // next one: input held for the thread goes on (held_input.cpp).
    void inputTaken(rt::ui::WindowId window, std::uint64_t input);
    void openRequest(rt::ui::Request request);
    void beep();
    void setWaitCursor(rt::ThreadId thread, bool on);

    // --- Looking ------------------------------------------------------------------------
    WindowView* window(rt::ui::WindowId id) const;
    std::vector<WindowView*> windowsInOrder() const; // oldest first
    WindowView* frame() const;
    // The newest window of a thread; nullptr when it has none.
    WindowView* newestOf(rt::ThreadId thread) const;
    bool usable(const WindowView& window) const;
    // A message box, menu or dialog of the thread is open.
    bool requestOpenOn(rt::ThreadId thread) const;
    // The thread has not yet handled what its usable windows were sent: further input for
    // its windows waits.
    bool busy(rt::ThreadId thread) const;
    // While on, input goes to the widgets at once even when its thread is busy: for the
    // driver's compound steps, which read back what they typed before the thread had a turn.
    void setImmediateInput(bool on) noexcept { immediate_ = on; }
    bool immediateInput() const noexcept { return immediate_; }
    rt::ui::WindowId active() const noexcept { return active_; }
    std::vector<RequestView*> requestsInOrder() const;
    RequestView* request(rt::ui::RequestId id) const;

    // --- Bookkeeping --------------------------------------------------------------------
    // The user turned to a window: it becomes the active one (GainFocus when it was not).
    void activateByUser(WindowView& window);
    // A request answered: it is forgotten and its thread's windows take input again.
    void requestAnswered(rt::ui::RequestId id);
    void countPost() noexcept { posts_.fetch_add(1); }
    std::uint64_t posts() const noexcept { return posts_.load(); }
    int beeps() const noexcept { return beeps_; }
    bool waitCursorShown(rt::ThreadId thread) const { return waitCursors_.contains(thread); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Installs the host's filter of the application's events (and after it the watch of the
    // last input, which so sees every press first, also the keys the host takes) as the
    // newest, so that they see keys before any filter a toolkit widget installed meanwhile.
    void seeKeysFirst();
    // Keys and mouse input typed ahead while the thread is busy wait here, in order, and go
    // on (to the widget that then has the focus or lies under the point) once it is not.
    struct HeldInput {
        rt::ThreadId thread = 0;
        QPointer<QWidget> window;
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    // Input for the thread's windows waits now: the thread is busy or input is held already.
    bool waitsForThread(rt::ThreadId thread) const;
    bool holds(const WindowView& view, QObject* watched, QEvent* event);
    // Where held keys of the thread go when their turn comes.
    QWidget* keyTarget(rt::ThreadId thread) const;
    void releaseHeld();
    void deliverHeld(HeldInput& held);

    void refreshUsable(rt::ThreadId thread);
    // What the thread's windows wait for (its open request, else its newest window) comes to
    // the front and takes the keyboard: a click or key on a window that waits brings it.
    void bringForward(rt::ThreadId thread);
    // A click on the frame's empty area while its active child window waits for another.
    bool frameBackgroundOverBlocked(WindowView& frame, QObject* watched);
    // A window of its own made active by the window manager (a click on its title bar or
    // border, a switch of windows) while it waits for another window (a form, a question),
    // or, for the frame, while its active child does: that window comes back to the front
    // with the keyboard, as a dialog does over its owner.
    void windowActivated(WindowView& activated);
    // The thread whose window waits in the window shown: its own, or for the frame its
    // active child's; no value when none waits.
    std::optional<rt::ThreadId> blockedThreadOf(WindowView& shown);
    bool alertedClick(WindowView& window, int control, const QMouseEvent& mouse);
    // The parts of eventFilter, one for each kind of event it watches.
    bool keyPressFilter(QObject* watched, QEvent* event);
    bool userInputFilter(QObject* watched, QEvent* event);
    bool shortcutOverrideFilter(QObject* watched, QEvent* event);
    // Alt with a letter (menu_keys.cpp): in a window other than the frame, its own controls
    // first, then (in a child window of the frame) the frame's menu; a key for the frame's
    // menu bar goes to the bar itself.
    bool acceleratorKey(WindowView& view, const QKeyEvent& key);
    bool takesAcceleratorFirst(WindowView& view, const QKeyEvent& key);
    void windowActivateSeen(QObject* watched);
    void focusInSeen(QObject* watched, const QFocusEvent& focus);
    WindowView* viewOf(QObject* object, int* control) const;

    // Whether a key or a click came last: where pop-up menus open (popup_place.h).
    std::unique_ptr<LastInputWatch> lastInput_;
    std::map<rt::ui::WindowId, std::unique_ptr<WindowView>> windows_;
    std::map<rt::ui::RequestId, std::unique_ptr<RequestView>> requests_;
    std::vector<std::unique_ptr<RequestView>> finished_;
    std::uint64_t sequence_ = 0;
    rt::ui::WindowId active_ = 0;
    std::atomic<std::uint64_t> posts_{0};
    int beeps_ = 0;
    std::set<rt::ThreadId> waitCursors_;
    const QEvent* lastKey_ = nullptr;
    // Guarded: the widget may be gone (its window closed) before the next key arrives, and
    // that key's event may reuse the address of the last one.
    QPointer<QObject> lastKeyReceiver_;
    std::deque<HeldInput> held_;
    bool releasing_ = false;
    bool immediate_ = false;
};

// Properties that mark the widgets of windows and controls.
inline constexpr const char* windowProperty = "rtWindow";
inline constexpr const char* controlProperty = "rtControl";

} // namespace rt::qt
