#pragma once

// Windows of the program vomar on the Qt backend (qt_main.cpp) against a fresh database of the
// system's schema, in a working folder of their own: procedures started on threads of their
// own, what they ask answered as a person who wants nothing changed, and the windows closed
// by their close boxes.

#include "runtime/core/thread.h"
#include "runtime/data/table.h"
#include "runtime/qt/qt_driver.h"
#include "tests/support/base_schema_database.h"
#include "tests/support/patience.h"
#include "tests/support/qt_test_driver.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace app_qt {

using namespace std::chrono_literals;
using rt::ui::WindowId;

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment";
        }
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        db = std::make_unique<TestDatabase>();
        const std::string failed = loadBaseSchemaAndBindTables(*db);
        ASSERT_TRUE(failed.empty()) << failed;
    }

    void TearDown() override {
        if (db) {
            EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui.describe();
            rt::data::TableBase::closeAllOnThisThread();
            db.reset();
            std::filesystem::current_path(previous);
        }
    }

    // Answers what the windows ask, as a person who wants nothing changed and the window
    // closed: "Ne" where it is offered, but "Da" to the question whether to give up the
    // form; else the box's default; other dialogs are cancelled. True when one was open.
    bool answerOne() {
        const auto open = ui.requests();
        if (open.empty()) {
            return false;
        }
        const auto& request = open.back();
        if (const auto* box = std::get_if<rt::ui::MessageBoxSpec>(&request.spec)) {
            asked.push_back(box->text);
            if (lookAtBox) {
                lookAtBox(request.id);
            }
            const bool givingUp = box->text.find("odustati") != std::string::npos;
            const std::vector<const char*> no = {"&Ne",      "Ne",        "&No",   "No",
                                                 "Odustani", "&Odustani", "Cancel"};
            const std::vector<const char*> yes = {"&Da", "Da", "&Yes", "Yes"};
            for (const char* answer : givingUp ? yes : no) {
                const bool offered = std::any_of(
                    box->buttons.begin(), box->buttons.end(),
                    [answer](const rt::ui::MessageButton& b) { return b.label == answer; });
                if (offered) {
                    ui.answerMessage(answer, request.id);
                    return true;
                }
            }
            ui.answerMessageDefault(request.id);
        } else if (std::holds_alternative<rt::ui::PopupSpec>(request.spec)) {
            ui.dismissPopup();
        } else if (std::holds_alternative<rt::ui::FileDialogSpec>(request.spec)) {
            ui.answerFile(std::nullopt);
        } else if (std::holds_alternative<rt::ui::FontDialogSpec>(request.spec)) {
            ui.answerFont(std::nullopt);
        } else if (std::holds_alternative<rt::ui::ColorDialogSpec>(request.spec)) {
            ui.answerColor(std::nullopt);
        } else {
            ui.answerPrinter(std::nullopt);
        }
        return true;
    }

    void settle() {
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(ui.waitIdle(testsupport::patience)) << ui.describe();
            if (!answerOne()) {
                return;
            }
        }
    }

    std::set<WindowId> openWindows() const {
        std::set<WindowId> ids;
        for (const auto& w : ui.windows()) {
            ids.insert(w.id);
        }
        return ids;
    }

    // The windows opened since `before`, oldest first.
    std::vector<WindowId> openedSince(const std::set<WindowId>& before) const {
        std::vector<WindowId> opened;
        for (const auto& w : ui.windows()) {
            if (!before.contains(w.id)) {
                opened.push_back(w.id);
            }
        }
        return opened;
    }

    // Starts the procedure on a thread of its own and answers what it asks at the start; the
    // windows it opened.
    std::vector<WindowId> start(std::function<void()> procedure) {
        const auto before = openWindows();
        rt::startThread(std::move(procedure), 0);
        settle();
        return openedSince(before);
    }

    void closeAllBut(const std::set<WindowId>& before) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            settle();
            const auto open = ui.windows();
            const auto newest = std::find_if(open.rbegin(), open.rend(), [&](const auto& w) {
                return w.usable && !before.contains(w.id);
            });
            if (newest == open.rend()) {
                const bool left = std::any_of(open.begin(), open.end(), [&](const auto& w) {
                    return !before.contains(w.id);
                });
                EXPECT_FALSE(left) << "windows that take no input:\n" << ui.describe();
                return;
            }
            ui.close(newest->id);
        }
        ADD_FAILURE() << "windows that do not close:\n" << ui.describe();
    }

    rt::ui::UserDriver& ui = testsupport::driver();
    static rt::qt::QtDriver& widgets() { return testsupport::widgets(); }

    QTemporaryDir folder;
    std::filesystem::path previous;
    std::unique_ptr<TestDatabase> db;
    std::vector<std::string> asked; // the texts of the message boxes answered
    // Called with every message box before it is answered.
    std::function<void(rt::ui::RequestId)> lookAtBox;
};

} // namespace app_qt
