/*
 * Pins the rt text helpers against edge cases. These cover blank trimming, 1-based substrings and
 * stepped searches that clamp out-of-range and extreme positions, and integer parsing that
 * saturates. They also cover a decimal-number check, number formatting, character repetition, and
 * case-blind comparison that folds Croatian letters. Each table-driven test runs every case
 * through one helper and prints the input when it fails.
 */
#include "runtime/core/text.h"
#include "tests/support/cp.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// clip drops trailing blanks, left drops leading ones and trim drops both; the tab case shows only
// the space counts as a blank.
TEST(Text, ClipLeftAndTrimRemoveBlanks) {
    struct Case {
        std::string text;
        std::string clipped;
        std::string left;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"a", "a", "a", "a"},
        {"  a b  ", "  a b", "a b  ", "a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"}, // only blanks count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::clip(c.text), c.clipped) << '"' << c.text << '"';
        EXPECT_EQ(rt::left(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(rt::trim(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

// sub takes only those positions of start..start+length-1 that lie within 1..size. So a start
// below 1 eats into the length: start -1 with length 3 covers -1, 0, 1 and yields "a".
TEST(Text, SubTakesOnlyPositionsWithinTheText) {
    struct Case {
        std::string text;
        long long start;
        long long length;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abcdef", 1, 3, "abc"},
        {"abcdef", 4, 10, "def"},
        {"abcdef", 6, 1, "f"},
        {"abcdef", 7, 1, ""},
        {"abcdef", 0, 2, "a"},
        {"abcdef", -1, 3, "a"},
        {"abcdef", -1, 2, ""},
        {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},
        {"", 1, 1, ""},
        {"abcdef", 1, LLONG_MAX, "abcdef"},
        {"abcdef", LLONG_MIN, LLONG_MAX, ""},
        {"abcdef", LLONG_MAX, LLONG_MAX, ""},
    };
    // The LLONG rows check the extremes: start LLONG_MIN with length LLONG_MAX ends at -2, before
    // the text, and a start of LLONG_MAX is past any text, so both give an empty result.
    for (const auto& c : cases) {
        EXPECT_EQ(rt::sub(c.text, c.start, c.length), c.expected)
            << c.text << " " << c.start << " " << c.length;
    }
}

// instring returns the 1-based position of the first match among start, start+step, start+2*step
// and so on, or 0. For example, "ab" with step 3 from 2 tries only 2 and 5, both "bc", so the
// answer is 0.
TEST(Text, InstringFindsTheFirstPositionOnItsSteps) {
    struct Case {
        std::string needle;
        std::string haystack;
        long long step;
        long long start;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"c", "abcabc", 1, 1, 3},         {"c", "abcabc", 1, 4, 6},
        {"c", "abcabc", 1, 6, 6},         {"c", "abcabc", 1, 7, 0},
        {"abc", "abcabc", 1, 5, 0}, // does not fit after position 4
        {"x", "abcabc", 1, 1, 0},         {"", "abcabc", 1, 1, 0},
        {"abcabcx", "abcabc", 1, 1, 0},   {"ca", "abcabc", 2, 1, 3}, // positions 1, 3, 5
        {"ab", "abcabc", 2, 2, 4},                                   // positions 2, 4
        {"ab", "abcabc", 3, 2, 0},                                   // positions 2, 5
        {"b", "abcabc", 0, 1, 2},                                    // a step below 1 counts as 1
        {"a", "abcabc", 1, -5, 1},                                   // a start below 1 counts as 1
        {"a", "abcabc", LLONG_MAX, 4, 4}, {"b", "abcabc", LLONG_MAX, 1, 0},
    };
    // With step LLONG_MAX only the start itself is tried: "a" from 4 is found at 4, but "b" from 1
    // is not found. An empty needle never matches.
    for (const auto& c : cases) {
        EXPECT_EQ(rt::instring(c.needle, c.haystack, c.step, c.start), c.expected)
            << c.needle << " in " << c.haystack << " step " << c.step << " from " << c.start;
    }
    EXPECT_EQ(rt::instring(cp("Š"), cp("Ana Šimić")), 5u);
}

// len counts up to the last non-blank, so leading blanks count and an all-blank text gives 0.
TEST(Text, LenCountsWithoutTrailingBlanks) {
    EXPECT_EQ(rt::len(""), 0u);
    EXPECT_EQ(rt::len("   "), 0u);
    EXPECT_EQ(rt::len("ab  "), 2u);
    EXPECT_EQ(rt::len(" a"), 2u);
}

// valInteger skips leading blanks, takes one optional sign directly followed by digits and stops
// at the first other character. Values past the range saturate at LLONG_MAX or LLONG_MIN.
TEST(Text, ValIntegerReadsTheLeadingWholeNumber) {
    struct Case {
        std::string text;
        long long expected;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"   ", 0},
        {"12", 12},
        {"  -12x", -12},
        {"+7", 7},
        {"7.9", 7},
        {"00012", 12},
        {"x12", 0},
        {"- 5", 0},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-99999999999999999999", LLONG_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::valInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

// isNumeric accepts surrounding blanks, one leading sign, and digits with at most one point, and
// it needs at least one digit. Exponents, commas and inner blanks are refused.
TEST(Text, IsNumericAcceptsSignedDecimals) {
    struct Case {
        std::string text;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"12", true},   {"  12  ", true}, {"-1.5", true},   {"+.5", true},
        {"1.", true},   {"0", true},      {"", false},      {" ", false},
        {"-", false},   {".", false},     {"1.2.3", false}, {"12a", false},
        {"1 2", false}, {"1e5", false},   {"- 1", false},   {"1,5", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::isNumeric(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Text, NumberTextHasNoLeadingZeros) {
    EXPECT_EQ(rt::numberText(0), "0");
    EXPECT_EQ(rt::numberText(42), "42");
    EXPECT_EQ(rt::numberText(-7), "-7");
    // LLONG_MIN is the one value whose magnitude does not fit in long long.
    EXPECT_EQ(rt::numberText(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(rt::numberText(LLONG_MAX), "9223372036854775807");
}

TEST(Text, AllRepeatsACharacter) {
    EXPECT_EQ(rt::all('-', 3), "---");
    EXPECT_EQ(rt::all(' ', 0), "");
}

// equalsNoCase folds case for Croatian letters such as Č and Đ and ignores trailing blanks but not
// leading ones. Letters that differ by a diacritic, as C and Č or E and É, stay unequal.
TEST(Text, EqualsNoCaseKnowsCroatianLetters) {
    struct Case {
        std::string a;
        std::string b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Čop", "ČOP", true}, {"đurđa", "ĐURĐA", true}, {"abc", "ABC  ", true},
        {"", "   ", true},    {"ß", "ß", true},         {"E", "É", false},
        {"ab", "abc", false}, {" ab", "ab", false},     {"C", "Č", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::equalsNoCase(cp(c.a), cp(c.b)), c.expected) << c.a << " | " << c.b;
    }
}

} // namespace
