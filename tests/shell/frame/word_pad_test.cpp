/*
 * Checks that shell::withCrLf turns each lone \n and each lone \r into \r\n and leaves existing
 * \r\n pairs as they are.
 */
#include "services/desktop/word_pad.h"

#include <gtest/gtest.h>

namespace {

TEST(WordPadTest, EveryLineEndBecomesCrLf) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"a", "a"}, Case{"a\nb\n", "a\r\nb\r\n"}, Case{"a\r\nb", "a\r\nb"},
          Case{"a\rb", "a\r\nb"}, Case{"a\n\r\nb", "a\r\n\r\nb"}}) {
        EXPECT_EQ(shell::withCrLf(c.text), c.expected);
    }
}

} // namespace
