/*
 * Adapts the headless backend to the UserDriver interface, so that code written against UserDriver
 * can inspect and drive windows, controls, message requests and dialogs without a real screen.
 * Every override passes its arguments unchanged to the HeadlessBackend method of the same name and
 * returns that method's result, adding no state or logic of its own. The driver shares ownership
 * of the backend, so the backend stays alive while any driver holds it. Other holders of the same
 * backend see the windows and requests that calls through this driver change.
 */
#pragma once

// The headless backend's driver API behind the UserDriver interface.

#include "runtime/ui/headless/backend.h"
#include "runtime/ui/user_driver.h"

#include <memory>
#include <utility>

namespace rt::ui {

class HeadlessUserDriver final : public UserDriver {
public:
    // Every method dereferences b_, so the pointer passed here must hold a backend.
    explicit HeadlessUserDriver(std::shared_ptr<HeadlessBackend> backend)
        : b_(std::move(backend)) {}

    // Gives direct access to the backend for operations UserDriver does not expose; the reference
    // stays valid while this driver or another owner keeps the backend alive.
    HeadlessBackend& backend() const noexcept { return *b_; }

    // Both waits pass the timeout, and the predicate, straight through and return the backend's
    // bool unchanged, so what false means is decided by the backend.
    bool waitIdle(std::chrono::milliseconds timeout) const override {
        return b_->waitIdle(timeout);
    }
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout) const override {
        return b_->waitUntil(done, timeout);
    }

    // The queries from here to rowTexts are const and only read. Controls are addressed by a
    // window plus an int id, and lists by the same kind of int passed as list.
    std::vector<WindowInfo> windows() const override { return b_->windows(); }
    std::optional<WindowInfo> findWindow(std::string_view captionPart) const override {
        return b_->findWindow(captionPart);
    }
    WindowProps windowProps(WindowId window) const override { return b_->windowProps(window); }
    std::vector<ControlState> controls(WindowId window) const override {
        return b_->controls(window);
    }
    ControlState control(WindowId window, int id) const override { return b_->control(window, id); }
    int findControl(WindowId window, std::string_view reference) const override {
        return b_->findControl(window, reference);
    }
    int findPressable(WindowId window, std::string_view text) const override {
        return b_->findPressable(window, text);
    }
    int findRow(WindowId window, int list, std::string_view text) const override {
        return b_->findRow(window, list, text);
    }
    int findColumn(WindowId window, int list, std::string_view headerStart) const override {
        return b_->findColumn(window, list, headerStart);
    }
    std::string shownText(WindowId window, int id) const override {
        return b_->shownText(window, id);
    }
    std::vector<std::string> readings(WindowId window, int id) const override {
        return b_->readings(window, id);
    }
    bool isEnabled(WindowId window, int id) const override { return b_->isEnabled(window, id); }
    bool isVisible(WindowId window, int id) const override { return b_->isVisible(window, id); }
    std::vector<std::string> rowTexts(WindowId window, int list) const override {
        return b_->rowTexts(window, list);
    }

    // The actions from here on are non-const and return nothing, so their effect shows only
    // through the queries above or through requests().
    void focus(WindowId window, int control) override { b_->focus(window, control); }
    void type(WindowId window, int control, std::string_view text) override {
        b_->type(window, control, text);
    }
    void press(WindowId window, int control) override { b_->press(window, control); }
    // Default arguments on an override are picked by the static type of the call: a call through a
    // UserDriver reference uses UserDriver's defaults, not the 0 written here.
    void key(WindowId window, int control, int key, char character = 0) override {
        b_->key(window, control, key, character);
    }
    void keyToFocus(WindowId window, int key, char character = 0) override {
        b_->keyToFocus(window, key, character);
    }
    void selectRow(WindowId window, int list, int row) override {
        b_->selectRow(window, list, row);
    }
    void doubleClickRow(WindowId window, int list, int row) override {
        b_->doubleClickRow(window, list, row);
    }
    void rightClickRow(WindowId window, int list, int row) override {
        b_->rightClickRow(window, list, row);
    }
    void clickExpander(WindowId window, int list, int row) override {
        b_->clickExpander(window, list, row);
    }
    void headerClick(WindowId window, int list, int column) override {
        b_->headerClick(window, list, column);
    }
    void headerDoubleClick(WindowId window, int list, int column) override {
        b_->headerDoubleClick(window, list, column);
    }
    void dragThumb(WindowId window, int list, int thumb) override {
        b_->dragThumb(window, list, thumb);
    }
    void chooseTab(WindowId window, std::string_view tabText) override {
        b_->chooseTab(window, tabText);
    }
    void close(WindowId window) override { b_->close(window); }
    void resize(WindowId window, Rect rect) override { b_->resize(window, rect); }
    void fireTimer(WindowId window) override { b_->fireTimer(window); }

    // Message boxes, popups and the file, font, colour and printer dialogs are answered here. A
    // RequestId of 0 is passed on as written, and the backend decides what it means.
    std::vector<RequestInfo> requests() const override { return b_->requests(); }
    std::optional<RequestInfo> findMessage(std::string_view textPart) const override {
        return b_->findMessage(textPart);
    }
    void answerMessage(std::string_view buttonText, RequestId request = 0) override {
        b_->answerMessage(buttonText, request);
    }
    void answerMessageDefault(RequestId request = 0) override { b_->answerMessageDefault(request); }
    void keyToMessage(int key, char character = 0, RequestId request = 0) override {
        b_->keyToMessage(key, character, request);
    }
    void choosePopup(std::string_view itemText) override { b_->choosePopup(itemText); }
    void dismissPopup() override { b_->dismissPopup(); }
    // An empty optional is forwarded as is; the path, font and printer are moved into the backend
    // call, while the colour is passed as given.
    void answerFile(std::optional<std::string> path) override { b_->answerFile(std::move(path)); }
    void answerFont(std::optional<FontSpec> font) override { b_->answerFont(std::move(font)); }
    void answerColor(std::optional<Color> color) override { b_->answerColor(color); }
    void answerPrinter(std::optional<std::string> printer) override {
        b_->answerPrinter(std::move(printer));
    }

    int beeps() const override { return b_->beeps(); }
    bool waitCursorShown(rt::ThreadId thread) const override { return b_->waitCursorShown(thread); }
    std::string describe() const override { return b_->describe(); }

private:
    // The driver's only state, shared with whoever created it; no method shown here reassigns it
    // after construction.
    std::shared_ptr<HeadlessBackend> b_;
};

} // namespace rt::ui
