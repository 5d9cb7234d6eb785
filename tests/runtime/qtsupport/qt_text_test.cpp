/*
 * Checks that toQString and fromQString carry text both ways between the program's byte strings
 * and QString.
 */
#include "runtime/qtsupport/qt_text.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>

namespace {

using rt::qtsupport::fromQString;
using rt::qtsupport::toQString;

TEST(QtTextTest, CroatianLettersCrossTheBoundaryBothWays) {
    const std::string letters = cp("ČĆŽŠĐ čćžšđ");
    EXPECT_EQ(toQString(letters), QString::fromUtf8("ČĆŽŠĐ čćžšđ"));
    EXPECT_EQ(fromQString(toQString(letters)), letters);
    EXPECT_EQ(toQString(""), QString());
}

TEST(QtTextTest, CharactersWithoutACodeBecomeQuestionMarks) {
    // The literal is split because a hex escape takes every hex digit after it, so "\x80b" would
    // be read as one escape.
    EXPECT_EQ(fromQString(QString::fromUtf8("a€b→c")), "a\x80"
                                                       "b?c");
}

} // namespace
