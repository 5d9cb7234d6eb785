#pragma once

// Windows of the registers on a headless backend against a fresh database of the system's
// schema, with every table bound to it. The list procedures run on threads of their own, as
// the main frame starts them.

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/data/field_access.h"
#include "runtime/data/table.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"
#include "tests/runtime/ui/ui_test_support.h"
#include "tests/support/base_schema_database.h"
#include "tests/support/patience.h"
#include "tests/support/test_database.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace registerstest {

using namespace std::chrono_literals;

class RegisterWindowTest : public uitest::UiTest {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        UiTest::SetUp();
        db = std::make_unique<TestDatabase>();
        const std::string failed = loadBaseSchemaAndBindTables(*db);
        ASSERT_TRUE(failed.empty()) << failed;
    }

    void TearDown() override {
        if (db) {
            closeWindowsLeftOpen();
            UiTest::TearDown();
            rt::data::TableBase::closeAllOnThisThread();
            db.reset();
        }
    }

    // Closes, as their close boxes do, the windows that the test left open: the newest one
    // that takes input first, each once every thread is idle. A close only posts a close
    // event, so a window that the test closed last may still be listed until its thread has
    // handled it; after the wait it is gone.
    void closeWindowsLeftOpen() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (!ui->waitIdle(testsupport::patience)) {
                ADD_FAILURE() << "a thread still busy at the end of the test:\n" << ui->describe();
                return;
            }
            const auto open = ui->windows();
            if (open.empty()) {
                return;
            }
            const auto usable = std::find_if(open.rbegin(), open.rend(),
                                             [](const rt::ui::WindowInfo& w) { return w.usable; });
            if (usable == open.rend()) {
                ADD_FAILURE() << "windows left open that take no input:\n" << ui->describe();
                return;
            }
            ui->close(usable->id);
        }
        ADD_FAILURE() << "windows that do not close:\n" << ui->describe();
    }

    // Runs a statement (UTF-8) on the test's own connection, as another workstation would.
    void sql(const std::string& statement) { ASSERT_TRUE(db->execute(cp(statement))) << statement; }

    // The first column of the first row of a query, read on the test's thread.
    std::string scalar(const std::string& statement) {
        if (!QXSELECT.isOpen()) {
            EXPECT_TRUE(QXSELECT.open()) << rt::errorText();
        }
        EXPECT_TRUE(QXSELECT.sql(statement)) << statement << ": " << rt::fileError();
        if (!QXSELECT.next()) {
            return {};
        }
        return rt::data::fieldText(qxselectDeclaration().fields.front(), QXSELECT.recordBytes());
    }

    // Starts a procedure on a thread of its own with a request in GLOBALREQUEST; the
    // procedure's answer lands in `response`.
    void startProcedure(std::function<void()> procedure, int request = 0) {
        response = -1;
        start([this, procedure = std::move(procedure), request] {
            rt::GLOBALREQUEST = request;
            procedure();
            response = rt::GLOBALRESPONSE;
        });
    }

    // The rows that the list shows (UTF-8, cells joined by "|", trailing blanks cut).
    std::vector<std::string> rows(rt::ui::WindowId window, std::string_view list = "list") {
        idle();
        std::vector<std::string> out;
        for (const auto& row : ui->rowTexts(window, control(window, list))) {
            out.push_back(rt::cp1250ToUtf8(row));
        }
        return out;
    }

    // The first cell of each row, without the blanks in front.
    std::vector<std::string> firstCells(rt::ui::WindowId window, std::string_view list = "list") {
        std::vector<std::string> out;
        for (const auto& row : rows(window, list)) {
            const auto cell = row.substr(0, row.find('|'));
            out.push_back(cell.substr(cell.find_first_not_of(' ') == std::string::npos
                                          ? cell.size()
                                          : cell.find_first_not_of(' ')));
        }
        return out;
    }

    // The selected row (UTF-8, cells joined by "|"), and one of its cells without the blanks
    // at either end (column 0 is the first).
    std::string selectedRow(rt::ui::WindowId window, std::string_view list = "list") {
        idle();
        const auto state = ui->control(window, control(window, list));
        return rt::cp1250ToUtf8(ui->rowTexts(window, control(window, list))
                                    .at(static_cast<std::size_t>(state.list.selected - 1)));
    }
    std::string selectedCell(rt::ui::WindowId window, std::size_t column,
                             std::string_view list = "list") {
        idle();
        const auto state = ui->control(window, control(window, list));
        const auto& row = state.list.rows.at(static_cast<std::size_t>(state.list.selected - 1));
        return rt::cp1250ToUtf8(std::string(rt::trim(row.cells.at(column).text)));
    }

    // A key pressed in the list (a character with its key code).
    void keyInList(rt::ui::WindowId window, int code, char character = 0,
                   std::string_view list = "list") {
        ui->key(window, control(window, list), code, character);
    }
    // The button (or menu item) with this text (UTF-8) pressed.
    void pressIn(rt::ui::WindowId window, std::string_view button) {
        ui->press(window, ui->findPressable(window, cp(button)));
    }
    // A text (UTF-8) typed into a field.
    void type(rt::ui::WindowId window, std::string_view field, std::string_view text) {
        ui->type(window, control(window, field), cp(text));
    }
    // What a field shows, without blanks at either end.
    std::string field(rt::ui::WindowId window, std::string_view name) {
        return std::string(rt::trim(shown(window, name)));
    }

    int selected(rt::ui::WindowId window, std::string_view list = "list") {
        idle();
        return ui->control(window, control(window, list)).list.selected;
    }

    // The message box whose text contains the text (UTF-8), once every thread is idle.
    std::optional<rt::ui::RequestInfo> message(std::string_view text) {
        idle();
        return ui->findMessage(cp(text));
    }

    void answer(std::string_view button) {
        idle();
        ui->answerMessage(cp(button));
    }

    std::unique_ptr<TestDatabase> db;
    std::atomic<int> response{-1};
};

} // namespace registerstest
