#pragma once

// One window of the model as Qt widgets, on the GUI thread: the application frame (a main
// window with its MDI area, menu bar, toolbar, status bar and wallpaper), a child window in
// the frame's MDI area, or a window or dialog of its own. Controls sit at their positions
// in dialog units of the window's font.
//
// The view turns the user's actions into events for the window's thread with the same rules
// as the headless backend (backend.h): focus by the user posts Selected, leaving an edited
// control by a key (or changed, by the mouse) posts Accepted with its text, alerted keys
// post AlertKey, Tab moves through the declared tab order, Enter presses the default button.

#include "runtime/core/thread.h"
#include "runtime/qt/dialog_units.h"
#include "runtime/ui/control_tree.h"
#include "runtime/ui/window_state.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rt::qt {

class ControlView;
class GuiHost;

class WindowView : public QObject {
public:
    WindowView(GuiHost& host, rt::ui::WindowSnapshot snapshot, std::uint64_t openSequence);
    ~WindowView() override;

    rt::ui::WindowId id() const noexcept { return id_; }
    rt::ThreadId thread() const noexcept { return thread_; }
    std::uint64_t openSequence() const noexcept { return openSequence_; }
    const rt::ui::WindowProps& props() const noexcept { return props_; }
    GuiHost& host() const noexcept { return host_; }
    const DialogUnits& units() const noexcept { return units_; }
    bool isFrame() const noexcept { return props_.kind == rt::ui::WindowKind::Frame; }

    // The top-level widget (frame, dialog or MDI sub-window) and the area of the controls.
    QWidget* root() const;
    QWidget* client() const { return client_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    QMenuBar* menuBar();
    QToolBar* toolBar();

    void show();
    void changeProps(rt::ui::WindowProps props);
    void changeControls(std::vector<rt::ui::ControlState> controls);
    void removeControls(const std::vector<int>& ids);
    // The program closed the window: its widgets go.
    void closeByProgram();
    // The window is (or is no longer) under a modal window or request of its thread.
    void setUsable(bool usable);
    void setWaitCursor(bool on);
    // The user takes the window: a size the program set no longer holds it.
    void releaseClientSize();
    void activate();

    ControlView* control(int id) const;
    std::vector<ControlView*> controlsInOrder() const;
    rt::ui::ControlTree tree() const;

    // --- The user's actions (window_input.cpp) -------------------------------------------
    rt::ui::Event eventFor(rt::ui::EventKind kind, int control) const;
    void post(rt::ui::Event event);
    void post(rt::ui::EventKind kind, int control);
    int focus() const noexcept { return focus_; }
    // The user gave the control the focus (by the mouse or, `byKey`, by a key).
    void focusByUser(int control, bool byKey);
    void leave(bool byKey);
    // The edited text is taken as the window closes: its value, not an action.
    void leaveByClosing();
    // A key of the user (or of the program) for the control that has the focus; false
    // when the key is left to the focused widget (typing).
    bool handleKey(int code, char character);
    // Whether the window alerts the key (the focused control's or the window's alerted keys).
    bool alertsKey(int code, char character) const;
    // A key that chooses a tab of a sheet (keyboard_choices.cpp); false for any other key.
    bool chooseTabByKey(int code);
    // A character typed on the focused drop list chooses its row; false elsewhere.
    bool chooseRowByCharacter(int code, char character);
    // A key that the program pressed in the window.
    void pressKey(int code, char character);
    void pressDefaultButton();
    // A close request of the user or the program, as the close box gives it: the edited
    // control is left first; false when the window has no close box or is not usable.
    bool askClose();
    // The close box; false when the window has none.
    bool userClose();
    // The user's resize to a size in units (the driver's), reported as given; a new
    // position in the rectangle moves the window there.
    void resizeByUser(rt::ui::Rect rect);
    // How the focus comes to a control: back to where it was (the window made active again),
    // by the mouse, or as the keyboard moves it (Tab, Enter, the program, a window opening),
    // which selects an entry's text so that typing replaces it.
    enum class FocusMove { Back, ByMouse, ByKey };
    // Puts Qt's keyboard focus on the control's widget (the model's focus, no event).
    void giveWidgetFocus(int control, FocusMove move = FocusMove::Back);
    // The thread has handled the events sent to the window up to `input`.
    void inputTaken(std::uint64_t input) { takenInput_ = std::max(takenInput_, input); }
    // Events sent to the window that its thread has not yet handled.
    bool awaitsThread() const noexcept { return takenInput_ < sentInput_; }
    // A key that the program pressed and that goes on to the focused widget.
    bool forwardingKey() const noexcept { return forwardingKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveField(bool byKey, bool byClosing);
    // The parts of handleKey: Tab and Shift+Tab, then keys on the focused control.
    void tabKey(bool forward);
    bool controlKey(ControlView& focused, int code);
    bool enterKey(ControlView& focused);

    void build();
    void buildFrame();
    void buildWindow();
    void applyProps(const rt::ui::WindowProps& old, bool first);
    void applyGeometry();
    void fitToClient();
    void holdClientSize(QSize size);
    // The area a window of its own is placed in (its owner's, else the screen's).
    QRect ownerArea() const;
    // Where the window's top left corner stands for a position in units.
    QPoint placeOf(rt::ui::Rect rect) const;
    // The place nearest to `place` at which a window of this size lies within the screen's
    // available area (at its top-left corner when it is larger).
    QPoint withinScreen(QPoint place, QSize whole) const;
    // The size of a window of its own with the window manager's frame around it.
    QSize withDecoration() const;
    void moved(); // reports a move of the shown window

    void applyStatus();
    void applyTimer();
    void applyWallpaper();
    void addControl(const rt::ui::ControlState& state);
    void placeControl(ControlView& view);
    void placeAll();
    void refreshShown();
    void linkPrompts();
    void clientResized();
    QFont windowFont() const;

    GuiHost& host_;
    const rt::ui::WindowId id_;
    const rt::ThreadId thread_;
    const std::uint64_t openSequence_;
    std::shared_ptr<rt::ui::ThreadEvents> events_;
    rt::ui::WindowProps props_;
    DialogUnits units_;
    std::map<int, std::unique_ptr<ControlView>> controls_;

    QPointer<QMainWindow> frame_;
    QPointer<QMdiArea> mdiArea_;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QWidget> container_; // dialog or window of its own, or the sub-window's widget
    QPointer<QWidget> client_;
    QPointer<QMenuBar> menuBar_;
    QPointer<QToolBar> toolBar_;
    QPointer<QStatusBar> statusBar_;
    QPointer<QTimer> timer_;
    QVBoxLayout* layout_ = nullptr;
    std::vector<QPointer<QWidget>> statusZones_;

    int focus_ = 0;
    int modelFocus_ = 0;
    bool closing_ = false;
    bool forwardingKey_ = false;
    // The user's last input was Tab, Shift+Tab or Enter: the focus that the program moves
    // next moves as by that key (a typed letter that a locator takes elsewhere does not).
    // Before any input the window is being opened, and its first field is entered as by the
    // keyboard wherever the program puts it.
    bool navigatedByKey_ = true;
    bool holding_ = false; // the controls' area keeps its size until the frame has followed
    bool refit_ = false;   // a bar was added: the window grows to keep the controls' area
    bool usable_ = true;
    bool owned_ = false; // a window of its own with an owner, kept above it
    std::uint64_t sentInput_ = 0;
    std::uint64_t takenInput_ = 0;
    QSize appliedClientSize_;
};

} // namespace rt::qt
