/*
 * Death tests for rt::halt. By default it prints its message and a newline to standard error, and
 * a handler from setHaltMessageHandler gets the message instead. A halt in a startThread thread
 * ends the whole process, and every case exits with code 0.
 */
#include "runtime/core/thread.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;

class HaltDeathTest : public testing::Test {
protected:
    // Threadsafe style runs each death test in a fresh process, which is needed because one test
    // starts a thread.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(HaltDeathTest, ShowsTheMessageOnStandardErrorAndEndsWithCodeZero) {
    EXPECT_EXIT(rt::halt("Greska kod kreiranja batfile.bat"), testing::ExitedWithCode(0),
                "^Greska kod kreiranja batfile\\.bat\n$");
}

TEST_F(HaltDeathTest, EndsTheWholeProgramFromAProcedureThread) {
    EXPECT_EXIT(
        {
            rt::setHaltMessageHandler([](const std::string& message) {
                std::fprintf(stderr, "shown: %s\n", message.c_str());
            });
            rt::startThread([] { rt::halt("Datoteka je ostecena"); }, 25000);
            rt::waitUntilAllEnded(600s);
            std::exit(3); // not reached: the halt ends the process first
        },
        testing::ExitedWithCode(0), "shown: Datoteka je ostecena");
}

TEST_F(HaltDeathTest, AnEmptyMessageIsNotShown) {
    EXPECT_EXIT(
        {
            rt::setHaltMessageHandler([](const std::string&) { std::_Exit(3); });
            rt::halt();
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
