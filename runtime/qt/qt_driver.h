#pragma once

// Acting as the user on the Qt backend's widgets: the same driver API as the headless
// backend (user_driver.h), carried out on the main thread with a person's mouse and keys
// (person_input.h: events through the application's event path to the widget under the
// point or with the focus, never a widget's slots) and read back from what the widgets show.
// Controls are found by name in the mirror of the models. Calls block until the main
// thread has done them; they must not come from the main thread's event handlers or from a
// procedure thread.

#include "runtime/ui/user_driver.h"

#include <type_traits>

namespace rt::qt {

class GuiHost;
class QtBackend;
class RequestView;
class WindowView;

class QtDriver final : public rt::ui::UserDriver {
public:
    explicit QtDriver(QtBackend& backend) : backend_(backend) {}

    bool waitIdle(std::chrono::milliseconds timeout) const override;
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout) const override;

    std::vector<rt::ui::WindowInfo> windows() const override;
    std::optional<rt::ui::WindowInfo> findWindow(std::string_view captionPart) const override;
    rt::ui::WindowProps windowProps(rt::ui::WindowId window) const override;
    std::vector<rt::ui::ControlState> controls(rt::ui::WindowId window) const override;
    rt::ui::ControlState control(rt::ui::WindowId window, int id) const override;
    int findControl(rt::ui::WindowId window, std::string_view reference) const override;
    int findPressable(rt::ui::WindowId window, std::string_view text) const override;
    int findRow(rt::ui::WindowId window, int list, std::string_view text) const override;
    int findColumn(rt::ui::WindowId window, int list, std::string_view headerStart) const override;
    std::string shownText(rt::ui::WindowId window, int id) const override;
    std::vector<std::string> readings(rt::ui::WindowId window, int id) const override;
    bool isEnabled(rt::ui::WindowId window, int id) const override;
    bool isVisible(rt::ui::WindowId window, int id) const override;
    std::vector<std::string> rowTexts(rt::ui::WindowId window, int list) const override;

    void focus(rt::ui::WindowId window, int control) override;
    void type(rt::ui::WindowId window, int control, std::string_view text) override;
    void press(rt::ui::WindowId window, int control) override;
    void key(rt::ui::WindowId window, int control, int key, char character = 0) override;
    void keyToFocus(rt::ui::WindowId window, int key, char character = 0) override;
    void selectRow(rt::ui::WindowId window, int list, int row) override;
    void doubleClickRow(rt::ui::WindowId window, int list, int row) override;
    void rightClickRow(rt::ui::WindowId window, int list, int row) override;
    void clickExpander(rt::ui::WindowId window, int list, int row) override;
    void headerClick(rt::ui::WindowId window, int list, int column) override;
    void headerDoubleClick(rt::ui::WindowId window, int list, int column) override;
    void dragThumb(rt::ui::WindowId window, int list, int thumb) override;
    void chooseTab(rt::ui::WindowId window, std::string_view tabText) override;
    void close(rt::ui::WindowId window) override;
    void resize(rt::ui::WindowId window, rt::ui::Rect rect) override;
    void fireTimer(rt::ui::WindowId window) override;

    std::vector<rt::ui::RequestInfo> requests() const override;
    std::optional<rt::ui::RequestInfo> findMessage(std::string_view textPart) const override;
    void answerMessage(std::string_view buttonText, rt::ui::RequestId request = 0) override;
    void answerMessageDefault(rt::ui::RequestId request = 0) override;
    void keyToMessage(int key, char character = 0, rt::ui::RequestId request = 0) override;
    void choosePopup(std::string_view itemText) override;
    void dismissPopup() override;
    void answerFile(std::optional<std::string> path) override;
    void answerFont(std::optional<rt::ui::FontSpec> font) override;
    void answerColor(std::optional<rt::ui::Color> color) override;
    void answerPrinter(std::optional<std::string> printer) override;

    int beeps() const override;
    bool waitCursorShown(rt::ThreadId thread) const override;
    std::string describe() const override;

    // Runs `work` on the main thread and waits for it; an exception it throws is thrown
    // here. Also for tests that look at the widgets themselves.
    template <class Work>
    std::invoke_result_t<Work, GuiHost&> onGui(Work work) const;

private:
    void runOnGui(const std::function<void(GuiHost&)>& work) const;
    const rt::ui::HeadlessBackend& mirror() const;

    QtBackend& backend_;
};

template <class Work>
std::invoke_result_t<Work, GuiHost&> QtDriver::onGui(Work work) const {
    using Result = std::invoke_result_t<Work, GuiHost&>;
    if constexpr (std::is_void_v<Result>) {
        runOnGui([&](GuiHost& host) { work(host); });
    } else {
        std::optional<Result> result;
        runOnGui([&](GuiHost& host) { result.emplace(work(host)); });
        return std::move(*result);
    }
}

} // namespace rt::qt
