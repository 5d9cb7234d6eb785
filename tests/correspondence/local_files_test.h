#pragma once

// Windows of the labels on the headless backend against a fresh database, in a folder of
// their own: the local files ETIKETE, ETIKOOR and KOR lie in the current folder.

#include "tests/support/register_window_test.h"

#include <QTemporaryDir>
#include <filesystem>
#include <string_view>

namespace registerstest {

class LocalFilesTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
    }
    void TearDown() override {
        RegisterWindowTest::TearDown();
        std::filesystem::current_path(previous);
    }

    // After a press: the message holding `told` (UTF-8) is shown and answered "OK"; with an
    // empty `told`, no message is shown.
    void expectToldOrNothing(std::string_view told) {
        if (told.empty()) {
            EXPECT_FALSE(message(""));
            return;
        }
        ASSERT_TRUE(message(told));
        answer("OK");
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
};

} // namespace registerstest
