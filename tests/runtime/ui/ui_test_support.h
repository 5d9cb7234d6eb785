#pragma once

// A fresh headless backend per test, procedures started on threads of their own, and the
// waits and look-ups that every window test needs.

#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace uitest {

using namespace std::chrono_literals;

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

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { rt::ui::setBackend(ui); }

    void TearDown() override {
        if (!rt::waitUntilAllEnded(testsupport::patience)) {
            ADD_FAILURE() << "procedure threads still run:\n" << ui->describe();
        }
    }

    static void start(std::function<void()> procedure) { rt::startThread(std::move(procedure), 0); }

    void idle() { ASSERT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe(); }

    // The window whose caption contains the text (UTF-8), once every thread is idle.
    rt::ui::WindowId window(std::string_view caption) {
        EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        const auto found = ui->findWindow(cp(caption));
        if (!found) {
            ADD_FAILURE() << "no window \"" << caption << "\" is open:\n" << ui->describe();
            return 0;
        }
        return found->id;
    }

    bool isOpen(std::string_view caption) {
        EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
        return ui->findWindow(cp(caption)).has_value();
    }

    int control(rt::ui::WindowId window, std::string_view reference) {
        return ui->findControl(window, cp(reference));
    }

    std::string shown(rt::ui::WindowId window, std::string_view reference) {
        idle();
        return rt::cp1250ToUtf8(ui->shownText(window, control(window, reference)));
    }

    std::shared_ptr<rt::ui::HeadlessBackend> ui = std::make_shared<rt::ui::HeadlessBackend>();
};

} // namespace uitest
