#pragma once

// Runs a piece of the system on a procedure thread of its own, with the headless backend
// standing in for the user: every message box that it shows is recorded and answered
// (with the default button unless the test says otherwise), and run() returns once the
// procedure has ended.

#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/backend.h"
#include "runtime/ui/headless/backend.h"
#include "tests/support/patience.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace services_test {

using namespace std::chrono_literals;

// A message box as the user saw it (texts Windows-1250).
struct ShownBox {
    std::string caption;
    std::string text;
    rt::ui::Icon icon = rt::ui::Icon::None;
    std::vector<int> buttons; // the values of the buttons, in order
    int defaultButton = 0;    // the value of the default button
};

// Picks the label of the button to press for a box; empty presses the default button.
using Answerer = std::function<std::string(const ShownBox&)>;

class ProcedureRunner {
public:
    ProcedureRunner() { rt::ui::setBackend(ui_); }
    ~ProcedureRunner() { rt::waitUntilAllEnded(testsupport::patience); }

    // Runs `procedure` on a new thread until it returns; answers its message boxes.
    std::vector<ShownBox> run(const std::function<void()>& procedure, Answerer answer = {}) {
        std::vector<ShownBox> shown;
        auto done = std::make_shared<std::atomic<bool>>(false);
        rt::startThread(
            [procedure, done] {
                procedure();
                done->store(true);
            },
            0);
        while (true) {
            if (!ui_->waitIdle(testsupport::patience)) {
                ADD_FAILURE() << "the procedure does not come to rest:\n" << ui_->describe();
                break;
            }
            if (done->load()) {
                break;
            }
            const auto requests = ui_->requests();
            if (requests.empty()) {
                if (rt::waitUntilAllEnded(100ms)) {
                    break;
                }
                continue;
            }
            const auto& request = requests.front();
            const auto* box = std::get_if<rt::ui::MessageBoxSpec>(&request.spec);
            if (box == nullptr) {
                ADD_FAILURE() << "a request other than a message box:\n" << ui_->describe();
                break;
            }
            ShownBox seen{box->caption, box->text, box->icon, {}, 0};
            for (const auto& button : box->buttons) {
                seen.buttons.push_back(button.value);
            }
            seen.defaultButton = box->buttons.at(static_cast<std::size_t>(box->defaultIndex)).value;
            shown.push_back(seen);
            const std::string label = answer ? answer(seen) : std::string();
            if (label.empty()) {
                ui_->answerMessageDefault(request.id);
            } else {
                ui_->answerMessage(label, request.id);
            }
        }
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
        return shown;
    }

    rt::ui::HeadlessBackend& ui() { return *ui_; }

private:
    std::shared_ptr<rt::ui::HeadlessBackend> ui_ = std::make_shared<rt::ui::HeadlessBackend>();
};

// Answers every box with the button of this label.
inline Answerer always(std::string label) {
    return [label](const ShownBox&) { return label; };
}

// UTF-8 test text as Windows-1250, and back.
inline std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}
inline std::string utf8(std::string_view cp1250) {
    return rt::cp1250ToUtf8(cp1250);
}

} // namespace services_test
