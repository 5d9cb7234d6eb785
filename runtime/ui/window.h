#pragma once

// A window of the model, owned by the procedure thread that made it. The procedure builds
// it (controls are numbered in declaration order unless given a number), opens it and takes
// its events one at a time:
//
//     Window w("Unos", {0, 0, 200, 120});
//     auto& name = w.entry("@s20").use(bind(ime, "IME"));
//     auto& save = w.button("&Spremi");
//     while (auto event = w.nextEvent()) {
//         if (event->kind == EventKind::Accepted && event->control == save.id()) break;
//     }
//
// A window opened while another window of the same thread is open is modal to it: the
// lower window takes no user action until the upper one closes. Windows of other threads
// run beside it.
//
// Before each wait for an event the window displays its bound variables and passes every
// change to the backend; while it waits the thread is idle and the runtime lock released.
// Taking an event applies the user's value to the control and its variable (update); a
// typed text that does not fit the picture (or a spin box's range) turns the event into
// Rejected and leaves the variable as it was; before the procedure gets that event a message
// box tells the person what is wrong with the text (entry_refusal.h), on every window alike.

#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/control.h"
#include "runtime/ui/control_tree.h"
#include "runtime/ui/event.h"
#include "runtime/ui/thread_events.h"
#include "runtime/ui/window_state.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt::ui {

class Window {
public:
    explicit Window(std::string caption, Rect rect = {}, WindowKind kind = WindowKind::Window);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowId id() const noexcept { return id_; }
    rt::ThreadId thread() const noexcept { return events_->thread(); }

    // The newest open window of the calling thread (the one whose loop runs); nullptr none.
    static Window* target();

    // --- Controls ---------------------------------------------------------------------
    // Adds a control; `id` 0 takes the next free number. Before open() this declares the
    // window; afterwards it creates the control at run time.
    Control& add(ControlKind kind, std::string text = {}, int parent = 0, int id = 0);
    Control& prompt(std::string text, int parent = 0);
    Control& string(std::string text, int parent = 0);
    Control& entry(std::string picture, std::string equate = {}, int parent = 0);
    Control& text(std::string equate = {}, int parent = 0);
    Control& button(std::string text, std::string equate = {}, int parent = 0);
    Control& check(std::string text, std::string equate = {}, int parent = 0);
    Control& option(std::string text, std::string equate = {}, int parent = 0);
    Control& radio(std::string text, int option, std::string value = {});
    Control& spin(std::string picture, long long low, long long high, long long step = 1,
                  std::string equate = {}, int parent = 0);
    Control& list(std::string equate = {}, int parent = 0);
    Control& dropList(std::string equate = {}, int parent = 0);
    Control& combo(std::string picture, std::string equate = {}, int parent = 0);
    Control& sheet(std::string equate = {}, int parent = 0);
    Control& tab(std::string text, int sheet);
    Control& group(std::string text, int parent = 0);
    Control& box(int parent = 0);
    Control& line(int parent = 0);
    Control& image(std::string image, int parent = 0);
    Control& progress(long long low, long long high, std::string equate = {}, int parent = 0);
    Control& region(int parent = 0);
    Control& ole(std::string equate = {}, int parent = 0);
    // Menus: parent menuBarParent for the bar itself (menus and items placed on it), or a
    // menu's number.
    Control& menu(std::string text, int parent = menuBarParent, std::string equate = {});
    Control& item(std::string text, int parent = menuBarParent, std::string equate = {});
    Control& separator(int parent);
    // Controls of the toolbar.
    Control& toolButton(std::string text, std::string equate = {});
    Control& toolString(std::string text);

    bool has(int id) const { return controls_.contains(id); }
    Control& control(int id);
    const Control& control(int id) const;
    Control* find(int id);
    // The control with this equate ("?LOZ:KORIME"); 0 when none.
    int idOf(std::string_view equate) const;
    // Control numbers in declaration (and creation) order.
    std::vector<int> controlIds() const;
    // Before open(): moves the control to just after `after` in the declaration order, the
    // order that Tab follows (a button declared later that belongs to a field).
    void placeAfter(int id, int after);
    void destroy(int id); // with the controls inside it
    ControlTree tree() const;

    // --- Window properties ------------------------------------------------------------
    const WindowProps& props() const noexcept { return props_; }
    const std::string& caption() const noexcept { return props_.caption; }
    void setCaption(std::string caption);
    Rect rect() const noexcept { return props_.rect; }
    void setRect(Rect rect);
    WindowKind kind() const noexcept { return props_.kind; }
    void setKind(WindowKind kind);
    void setSystemMenu(bool on);
    void setResizable(bool on);
    void setProportional(bool on);
    void setMinSize(int width, int height);
    void setTimer(int hundredths);
    void setIcon(std::string icon);
    void setWallpaper(std::string picture);
    void setFont(FontSpec font);
    void setStatusZones(std::vector<int> widths);
    void setStatus(int zone, std::string text); // 1-based
    std::string status(int zone) const;
    void alertKey(int key);
    void setProperty(std::string name, std::string value);
    std::string property(std::string_view name) const;

    // --- Life and events --------------------------------------------------------------
    void open();
    bool isOpen() const noexcept { return opened_ && !closed_; }
    // Closes the window now; the loop's next call answers no event.
    void close();

    // The next event; no value once the window has closed. The first is OpenWindow.
    std::optional<Event> nextEvent();
    const Event& currentEvent() const noexcept { return current_; }
    // Keeps the current event from its default action: a close request leaves the window
    // open, a tab change does not happen.
    void cycle() { cycled_ = true; }

    // Posts an event to this window's own queue (after those already waiting).
    void post(EventKind kind, int control = 0);
    void postUser(int code, int control = 0);

    // The control with the focus, and giving it the focus (no Selected event follows).
    int focus() const noexcept { return props_.focus; }
    void select(int control);

    // Variables to controls (all, or one) and the changes to the backend. The whole window
    // keeps a text that a control refused while its variable holds what it held then (the
    // person mends it); one control shows its variable again.
    void display();
    void display(int control);
    // Screen values to variables (all, or one); false when a value did not fit.
    bool update();
    bool update(int control);
    // Stores every editable control's screen value into its variable in declaration order;
    // the first control whose value does not fit gets the focus, the person is told what is
    // wrong with it (as when it was left), and it is answered (0: all fit).
    int validateAll();

    // Presses a key in the window as if the user had (it goes to the focused control); with
    // a character, the key types that character (key 0: a character without a key).
    void pressKey(int key, char character = 0);

    // Displays the bound variables (keeping rejected texts) and passes the changes to the
    // backend; done before every wait, and before a message box or dialog opens.
    void sync();
    // Tells the backend that the events taken so far are handled and their changes sent
    // (its held input goes on); done before every wait, and by a loop of the program's
    // own that takes the window's events itself.
    void reportTakenInput();

private:
    friend class Control;

    void markDirty(int id);
    void markPropsDirty() { propsDirty_ = true; }
    Control& newControl(ControlKind kind, int parent, int id);
    void refresh(); // display without overriding rejected texts
    void displayControl(Control& control, bool keepRejected);
    bool storeControl(Control& control);
    // Stores a typed text into the control's variable: false, the variable unchanged, when
    // the picture or the control's date bound does not take it.
    static bool storeTyped(Control& control, const std::string& text);
    // The message of entry_refusal.h for a control that refused its typed text.
    void tellRefused(int control);
    // The text of the prompt that stands for the control (the last prompt declared before
    // it, with no other control between); empty when none does.
    std::string promptOf(int control) const;
    void flush();
    WindowSnapshot snapshot() const;
    bool apply(Event& event); // false: the event is dropped
    void applyAccepted(Control& control, Event& event);
    void applyNewSelection(Control& control, Event& event);
    void applySized(const Event& event);
    void updateItems(Control& control);
    Rect toDesign(Rect rect) const;
    std::optional<Event> defaultAction();
    void finishClose();

    WindowId id_;
    std::shared_ptr<ThreadEvents> events_;
    std::shared_ptr<Backend> backend_;
    WindowProps props_;
    Rect designRect_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::vector<int> order_;
    int nextId_ = 1;
    int nextSequence_ = 1;
    bool opened_ = false;
    bool closed_ = false;
    bool openEventSent_ = false;
    std::uint64_t reportedInput_ = 0;
    bool closeRequested_ = false;
    bool cycled_ = false;
    Event current_;
    bool propsDirty_ = false;
    std::set<int> dirty_;
    std::vector<int> removed_;
};

} // namespace rt::ui
