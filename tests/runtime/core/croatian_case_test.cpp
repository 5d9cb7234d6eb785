/*
 * Tests case mapping on Windows-1250 bytes: the Croatian letters, every letter of the code page
 * that has a case pair, bytes without a pair, and a byte-by-byte comparison with the C library's
 * Unicode mapping. cp() turns the UTF-8 literals into code page bytes, so every string here is
 * single-byte.
 */
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <string>
#include <vector>
#include <wctype.h>

namespace {

TEST(CroatianCase, ChangesTheCaseOfCroatianLetters) {
    EXPECT_EQ(rt::upper(cp("Čćžšđ ČĆŽŠĐ")), cp("ČĆŽŠĐ ČĆŽŠĐ"));
    EXPECT_EQ(rt::lower(cp("Čćžšđ ČĆŽŠĐ")), cp("čćžšđ čćžšđ"));
}

TEST(CroatianCase, ChangesTheCaseOfEveryLetterOfTheCodePage) {
    // Capitals and smalls pair up by position, which is why their sizes must match before both are
    // indexed.
    const std::string capitals =
        cp("ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞŻĽŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ");
    const std::string smalls =
        cp("abcdefghijklmnopqrstuvwxyzšśťžźłąşżľŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ");
    ASSERT_EQ(capitals.size(), smalls.size());
    EXPECT_EQ(rt::upper(smalls), capitals);
    EXPECT_EQ(rt::lower(capitals), smalls);
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        EXPECT_TRUE(rt::isUpper(capitals[i]) && rt::isLetter(capitals[i]));
        EXPECT_TRUE(rt::isLower(smalls[i]) && rt::isLetter(smalls[i]));
    }
}

TEST(CroatianCase, LeavesBytesWithoutACasePairAlone) {
    // ß counts as lower case but has no capital in the code page, so upper leaves it alone. µ, ×,
    // the digits and the signs are not letters.
    const std::string others = cp("ß µ × ÷ 0123456789 .,-€§°˙ \t");
    EXPECT_EQ(rt::upper(others), others);
    EXPECT_EQ(rt::lower(others), others);
    EXPECT_TRUE(rt::isLower(cp("ß")[0]));
    EXPECT_FALSE(rt::isLetter(cp("µ")[0]));
    EXPECT_FALSE(rt::isLetter(cp("×")[0]));
    EXPECT_FALSE(rt::isLetter('1'));
}

// Unicode's simple case mapping, through the C library's UTF-8 locale, as a reference:
// where the other case of a character exists in the code page, upper and lower must find it.
TEST(CroatianCase, AgreesWithUnicodeCaseMapping) {
    // Without a C.UTF-8 locale there is no reference, and the test is skipped rather than failed.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // Each byte goes to Unicode, through towupper_l or towlower_l, and back to the code page.
        // When the other case has no byte, unicodeToCp1250 gives '?', and the byte must then stay
        // as it is. For example, µ maps up to a Greek capital outside the code page, so upperChar
        // must return µ unchanged.
        const auto unicode =
            static_cast<wint_t>(rt::cp1250ToUnicode(static_cast<unsigned char>(byte)));
        const char expectedUpper =
            rt::unicodeToCp1250(static_cast<char32_t>(towupper_l(unicode, utf8)));
        const char expectedLower =
            rt::unicodeToCp1250(static_cast<char32_t>(towlower_l(unicode, utf8)));
        EXPECT_EQ(rt::upperChar(c), expectedUpper == '?' ? c : expectedUpper) << "byte " << byte;
        EXPECT_EQ(rt::lowerChar(c), expectedLower == '?' ? c : expectedLower) << "byte " << byte;
    }
    freelocale(utf8);
}

} // namespace
