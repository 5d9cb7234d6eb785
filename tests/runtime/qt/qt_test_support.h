#pragma once

// Procedures on threads of their own, played by a driver on either backend, and the look-ups
// and waits that every test needs.

#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/user_driver.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt::qt {
class QtDriver;
}

namespace qttest {

using namespace std::chrono_literals;

// Set once by main(): the Qt backend and its driver.
void useQtBackend(std::shared_ptr<rt::ui::Backend> backend, rt::ui::UserDriver& driver);
std::shared_ptr<rt::ui::Backend> qtBackend();
rt::ui::UserDriver& qtDriver();
rt::qt::QtDriver& qtWidgets();

// What the procedures saw, written on their threads and read by the test.
class EventLog {
public:
    void add(std::string entry) {
        const std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// A driver on one backend and the steps every test takes with it. Texts are UTF-8 here.
class Player {
public:
    explicit Player(rt::ui::UserDriver& ui) : ui(ui) {}

    void start(std::function<void()> procedure) { rt::startThread(std::move(procedure), 0); }
    void idle() const { ASSERT_TRUE(ui.waitIdle(testsupport::patience)) << ui.describe(); }
    rt::ui::WindowId window(std::string_view caption) const;
    int control(rt::ui::WindowId window, std::string_view reference) const {
        return ui.findControl(window, cp(reference));
    }
    std::string shown(rt::ui::WindowId window, std::string_view reference) const;
    std::vector<std::string> rows(rt::ui::WindowId window, std::string_view list) const;
    void answer(std::string_view messagePart, std::string_view button);
    void endAll() const;

    rt::ui::UserDriver& ui;
};

} // namespace qttest
