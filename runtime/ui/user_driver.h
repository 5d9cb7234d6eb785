#pragma once

// Acting as the user on whatever shows the windows: the driver API that the headless
// backend offers, as an interface, so that a test or the scenario runner plays the same
// steps on the headless backend and on the Qt backend. The methods mean exactly what the
// headless backend's methods of the same names mean (see headless/backend.h): calls come
// from a thread that is no procedure thread, act as a person's actions would, and throw
// DriverError for what a user could not do; texts are Windows-1250.

#include "runtime/ui/headless/backend.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::ui {

class UserDriver {
public:
    virtual ~UserDriver() = default;

    // --- Waiting ----------------------------------------------------------------------
    virtual bool waitIdle(std::chrono::milliseconds timeout) const = 0;
    virtual bool waitUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout) const = 0;

    // --- Looking ----------------------------------------------------------------------
    virtual std::vector<WindowInfo> windows() const = 0;
    virtual std::optional<WindowInfo> findWindow(std::string_view captionPart) const = 0;
    virtual WindowProps windowProps(WindowId window) const = 0;
    virtual std::vector<ControlState> controls(WindowId window) const = 0;
    virtual ControlState control(WindowId window, int id) const = 0;
    virtual int findControl(WindowId window, std::string_view reference) const = 0;
    virtual int findPressable(WindowId window, std::string_view text) const = 0;
    virtual int findRow(WindowId window, int list, std::string_view text) const = 0;
    virtual int findColumn(WindowId window, int list, std::string_view headerStart) const = 0;
    virtual std::string shownText(WindowId window, int id) const = 0;
    virtual std::vector<std::string> readings(WindowId window, int id) const = 0;
    virtual bool isEnabled(WindowId window, int id) const = 0;
    virtual bool isVisible(WindowId window, int id) const = 0;
    virtual std::vector<std::string> rowTexts(WindowId window, int list) const = 0;

    // --- Acting -----------------------------------------------------------------------
    virtual void focus(WindowId window, int control) = 0;
    virtual void type(WindowId window, int control, std::string_view text) = 0;
    virtual void press(WindowId window, int control) = 0;
    virtual void key(WindowId window, int control, int key, char character = 0) = 0;
    virtual void keyToFocus(WindowId window, int key, char character = 0) = 0;
    virtual void selectRow(WindowId window, int list, int row) = 0;
    virtual void doubleClickRow(WindowId window, int list, int row) = 0;
    virtual void rightClickRow(WindowId window, int list, int row) = 0;
    virtual void clickExpander(WindowId window, int list, int row) = 0;
    virtual void headerClick(WindowId window, int list, int column) = 0;
    virtual void headerDoubleClick(WindowId window, int list, int column) = 0;
    virtual void dragThumb(WindowId window, int list, int thumb) = 0;
    virtual void chooseTab(WindowId window, std::string_view tabText) = 0;
    virtual void close(WindowId window) = 0;
    virtual void resize(WindowId window, Rect rect) = 0;
    virtual void fireTimer(WindowId window) = 0;

    // --- Requests ---------------------------------------------------------------------
    virtual std::vector<RequestInfo> requests() const = 0;
    virtual std::optional<RequestInfo> findMessage(std::string_view textPart) const = 0;
    virtual void answerMessage(std::string_view buttonText, RequestId request = 0) = 0;
    virtual void answerMessageDefault(RequestId request = 0) = 0;
    // A key pressed while the message box is the active window (the newest one when
    // `request` is 0): Enter and Space press the button with the focus (first the default),
    // Tab, Shift+Tab and the arrows move it, Esc presses the box's escape button if it has
    // one, Alt+letter the button with that accelerator.
    virtual void keyToMessage(int key, char character = 0, RequestId request = 0) = 0;
    virtual void choosePopup(std::string_view itemText) = 0;
    virtual void dismissPopup() = 0;
    virtual void answerFile(std::optional<std::string> path) = 0;
    virtual void answerFont(std::optional<FontSpec> font) = 0;
    virtual void answerColor(std::optional<Color> color) = 0;
    virtual void answerPrinter(std::optional<std::string> printer) = 0;

    virtual int beeps() const = 0;
    virtual bool waitCursorShown(rt::ThreadId thread) const = 0;
    virtual std::string describe() const = 0;
};

} // namespace rt::ui
