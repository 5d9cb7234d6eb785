/*
 * Keeps the Qt backend and driver that main() hands over, and gives Player its waits and look-ups.
 * Player turns UTF-8 texts into the code page with cp() before asking the driver, and turns shown
 * texts back into UTF-8. Every read first waits for the GUI to go idle, so it sees the effect of
 * the previous action. Look-ups of windows and messages poll for up to ten seconds, because a
 * procedure opens them on its own thread.
 */
#include "qt_test_support.h"

#include "runtime/core/cp1250.h"
#include "runtime/qt/qt_driver.h"
#include "tests/support/patience.h"

namespace qttest {

namespace {
std::shared_ptr<rt::ui::Backend> installedQt;
rt::ui::UserDriver* installedDriver = nullptr;
} // namespace

void useQtBackend(std::shared_ptr<rt::ui::Backend> backend, rt::ui::UserDriver& driver) {
    installedQt = std::move(backend);
    installedDriver = &driver;
}

std::shared_ptr<rt::ui::Backend> qtBackend() {
    return installedQt;
}

// This dereferences the pointer that useQtBackend sets, so it may only be called after main() has
// installed the driver.
rt::ui::UserDriver& qtDriver() {
    return *installedDriver;
}

// A dynamic_cast on a reference throws std::bad_cast if the installed driver is not a QtDriver.
rt::qt::QtDriver& qtWidgets() {
    return dynamic_cast<rt::qt::QtDriver&>(*installedDriver);
}

rt::ui::WindowId Player::window(std::string_view caption) const {
    const std::string wanted = cp(caption);
    rt::ui::WindowId found = 0;
    ui.waitUntil(
        [&] {
            const auto window = ui.findWindow(wanted);
            found = window ? window->id : 0;
            return found != 0;
        },
        10s);
    // A failure here does not stop the test: it returns 0 and lists what is open.
    EXPECT_NE(found, 0u) << "no window \"" << caption << "\" is open:\n" << ui.describe();
    return found;
}

std::string Player::shown(rt::ui::WindowId window, std::string_view reference) const {
    idle();
    return rt::cp1250ToUtf8(ui.shownText(window, control(window, reference)));
}

std::vector<std::string> Player::rows(rt::ui::WindowId window, std::string_view list) const {
    idle();
    std::vector<std::string> rows;
    for (const auto& row : ui.rowTexts(window, control(window, list))) {
        rows.push_back(rt::cp1250ToUtf8(row));
    }
    return rows;
}

void Player::answer(std::string_view messagePart, std::string_view button) {
    const std::string wanted = cp(messagePart);
    std::optional<rt::ui::RequestInfo> box;
    ui.waitUntil(
        [&] {
            box = ui.findMessage(wanted);
            return box.has_value();
        },
        10s);
    // An ASSERT in a void function returns from answer, so no button is pressed when no message
    // matched.
    ASSERT_TRUE(box.has_value()) << "no message \"" << messagePart << "\":\n" << ui.describe();
    ui.answerMessage(cp(button), box->id);
    idle();
}

void Player::endAll() const {
    EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << "procedure threads still run:\n"
                                                              << ui.describe();
}

} // namespace qttest
