#pragma once

// The backend with no widgets: it keeps a mirror of every open window's model and of every
// open request, and offers a driver API through which a test (or the scenario runner) acts
// as the user: find a window by caption, type into a control, press buttons, menu items and
// keys, choose list rows and tabs, answer message boxes, pop-up menus and dialogs, close
// windows, read what the controls show, and wait until every thread is idle.
//
// Driver calls come from a thread that is no procedure thread (the test's own). They act on
// the mirror and post events, as a person's actions would; call waitIdle() before looking at
// the result. A call that the user could not make (a disabled control, a window under a
// modal one, no such control) throws DriverError. Texts are Windows-1250.
//
// A list shows the number of rows that its declared height gives (Control::items()). Timers
// do not run by themselves here: fireTimer() stands for one tick.

#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/control_tree.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt::ui {

class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowInfo {
    WindowId id = 0;
    std::string caption;
    rt::ThreadId thread = 0;
    WindowKind kind = WindowKind::Window;
    bool usable = false; // takes user actions (not under a modal window or request)
    bool active = false;
};

struct RequestInfo {
    RequestId id = 0;
    rt::ThreadId thread = 0;
    RequestSpec spec;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;

    // --- Backend ----------------------------------------------------------------------
    void windowOpened(WindowSnapshot window) override;
    void windowChanged(WindowId window, WindowProps props) override;
    void controlsChanged(WindowId window, std::vector<ControlState> controls) override;
    void controlsRemoved(WindowId window, std::vector<int> ids) override;
    void windowClosed(WindowId window) override;
    void keyPressed(WindowId window, int key, char character) override;
    void closeAsked(WindowId window, const std::shared_ptr<ThreadEvents>& events) override;
    void requestOpened(Request request) override;
    void beep(int sound) override;
    void waitCursor(std::uint64_t thread, bool on) override;

    // --- Waiting ----------------------------------------------------------------------
    // Until every procedure thread waits for its user; false when the timeout passed.
    bool waitIdle(std::chrono::milliseconds timeout) const;
    // Until `done` holds (checked after each idle moment and each change); false on timeout.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;

    // --- Looking ----------------------------------------------------------------------
    std::vector<WindowInfo> windows() const; // oldest first
    // The newest open window whose caption contains the text.
    std::optional<WindowInfo> findWindow(std::string_view captionPart) const;
    WindowProps windowProps(WindowId window) const;
    std::vector<ControlState> controls(WindowId window) const; // declaration order
    ControlState control(WindowId window, int id) const;

    // A control by reference: "?EQUATE", a kind with an optional number ("list", "entry:2"),
    // a bound variable's name, or a prompt's or control's text ("&" and a trailing ":"
    // ignored; a prompt stands for the control it labels).
    int findControl(WindowId window, std::string_view reference) const;
    // A button, toolbar button, menu item, check box, radio or tab by its text ("&"
    // ignored), or any control by reference.
    int findPressable(WindowId window, std::string_view text) const;
    // The row (1-based) whose cells joined by "|" contain the text; 0 when none.
    int findRow(WindowId window, int list, std::string_view text) const;
    // The column (1-based) whose header begins with the text; 0 when none.
    int findColumn(WindowId window, int list, std::string_view headerStart) const;

    // What the control shows: an entry's text, a check box's value, an option's value, a
    // list's selected row, a sheet's chosen tab, a button's text without "&".
    std::string shownText(WindowId window, int id) const;
    // All the ways the control can be read (shownText first; a check box also "on"/"off",
    // an option also its chosen radio's text).
    std::vector<std::string> readings(WindowId window, int id) const;
    // The same readings of a control's state, its shown text given (the Qt driver's from
    // the screen).
    static std::vector<std::string> readingsOf(const ControlTree& tree, const ControlState& state,
                                               std::string shown);
    bool isEnabled(WindowId window, int id) const; // with its parents
    bool isVisible(WindowId window, int id) const; // with its parents and tabs
    // The list's rows: the cells of each row, trailing blanks cut, joined by "|"; columns of
    // zero width left out; a tree column's cell as its tree reading (treeReading).
    std::vector<std::string> rowTexts(WindowId window, int list) const;

    // --- Acting -----------------------------------------------------------------------
    void focus(WindowId window, int control);
    void type(WindowId window, int control, std::string_view text);
    void press(WindowId window, int control);
    void key(WindowId window, int control, int key, char character = 0);
    void keyToFocus(WindowId window, int key, char character = 0);
    // A click on a row, in its cell of `column` (1-based).
    void selectRow(WindowId window, int list, int row, int column = 1);
    void doubleClickRow(WindowId window, int list, int row);
    void rightClickRow(WindowId window, int list, int row);
    // A click on the expander of a tree list's row (a collapsed or unfolded node): selects
    // the row and posts Expanded or Contracted for it.
    void clickExpander(WindowId window, int list, int row);
    void headerClick(WindowId window, int list, int column);
    void headerDoubleClick(WindowId window, int list, int column);
    void dragThumb(WindowId window, int list, int thumb);
    void chooseTab(WindowId window, std::string_view tabText);
    // The close box; the frame's, while windows of its own thread are open over it, asks
    // them to close first (closeDownTo).
    void close(WindowId window);
    void resize(WindowId window, Rect rect);
    void fireTimer(WindowId window);

    // --- Requests ---------------------------------------------------------------------
    std::vector<RequestInfo> requests() const; // oldest first
    // The newest message box whose text contains the text ("|" as the program wrote it).
    std::optional<RequestInfo> findMessage(std::string_view textPart) const;
    // Presses the button with that text (blanks, "&" and case ignored) of a message box (the
    // newest one when `request` is 0).
    void answerMessage(std::string_view buttonText, RequestId request = 0);
    void answerMessageDefault(RequestId request = 0);
    void keyToMessage(int key, char character = 0, RequestId request = 0);
    // Chooses the item with that text ("&" ignored) of the newest pop-up menu.
    void choosePopup(std::string_view itemText);
    void dismissPopup();
    void answerFile(std::optional<std::string> path);
    void answerFont(std::optional<FontSpec> font);
    void answerColor(std::optional<Color> color);
    void answerPrinter(std::optional<std::string> printer);

    int beeps() const;
    bool waitCursorShown(rt::ThreadId thread) const;

    // Every open window with its controls and values, and every open request: for reports
    // of a failed test.
    std::string describe() const;

private:
    struct MirrorControl {
        ControlState state;
        bool modified = false; // typed into since its value was last accepted
    };
    struct MirrorWindow {
        WindowId id = 0;
        rt::ThreadId thread = 0;
        std::uint64_t openSequence = 0;
        std::shared_ptr<ThreadEvents> events;
        WindowProps props;
        std::map<int, MirrorControl> controls;
    };
    struct OpenRequest {
        Request request;
        std::uint64_t sequence = 0;
        int focusedButton = -1; // a message box's button with the focus; -1: the default
    };

    using Lock = std::unique_lock<std::mutex>;

    MirrorWindow& windowLocked(WindowId window);
    const MirrorWindow& windowLocked(WindowId window) const;
    MirrorWindow& usableLocked(WindowId window); // activates it (GainFocus) when needed
    bool usable(const MirrorWindow& window) const;
    bool requestOpenOn(rt::ThreadId thread) const; // a request of the thread is open
    MirrorControl& controlLocked(MirrorWindow& window, int id);
    const MirrorControl& controlLocked(const MirrorWindow& window, int id) const;
    static ControlTree treeOf(const MirrorWindow& window);
    void requireActive(const MirrorWindow& window, const MirrorControl& control) const;

    Event eventFor(const MirrorWindow& window, EventKind kind, int control) const;
    void post(MirrorWindow& window, Event event);
    static void appendTyped(MirrorControl& control, std::string_view typed);
    void leave(MirrorWindow& window, bool byKey, bool byClosing = false);
    void focusByUser(MirrorWindow& window, int control, bool byKey);
    void processKey(MirrorWindow& window, int key, char character);
    void defaultKey(MirrorWindow& window, MirrorControl* focused, int key, char character);
    void tabKey(MirrorWindow& window, bool forward);
    void controlKey(MirrorWindow& window, MirrorControl& focused, int key, char character);
    void enterKey(MirrorWindow& window, MirrorControl& focused);
    // PgUp, PgDn, End, Home and the arrows on the focused control.
    void movingKey(MirrorWindow& window, MirrorControl& focused, int key);
    void stepDropList(MirrorWindow& window, MirrorControl& list, bool back, int key);
    void stepSpin(MirrorWindow& window, MirrorControl& spin, bool up, int key);
    static void typeKey(MirrorControl& focused, int key, char character);
    // A key that chooses a tab of a sheet (keyboard_choices.cpp); false for any other key.
    bool chooseTabByKey(MirrorWindow& window, int key);
    // A character typed on a focused drop list chooses its row; false elsewhere.
    bool chooseRowByCharacter(MirrorWindow& window, MirrorControl* focused, int key,
                              char character);
    void listKey(MirrorWindow& window, MirrorControl& list, int key);
    void moveRadio(MirrorWindow& window, MirrorControl& radio, bool forward);
    void pressDefaultButton(MirrorWindow& window);
    // The close box: what was typed into the focused control is handed on first.
    void closeLocked(MirrorWindow& window);
    void pressLocked(MirrorWindow& window, MirrorControl& control);
    void chooseRowLocked(MirrorWindow& window, MirrorControl& list, int row, int key,
                         int column = 1);

    OpenRequest& newestRequest(std::size_t kindIndex, RequestId id);
    void answerLocked(OpenRequest& request, Answer answer);
    void changed() const { changed_.notify_all(); }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<WindowId, MirrorWindow> windows_;
    std::vector<OpenRequest> requests_;
    std::uint64_t sequence_ = 0;
    WindowId active_ = 0;
    int beeps_ = 0;
    std::map<rt::ThreadId, bool> waitCursors_;
};

// The process's headless backend, installed as the backend (made when none is set yet);
// nullptr when another backend is in use.
std::shared_ptr<HeadlessBackend> headlessBackend();

} // namespace rt::ui
