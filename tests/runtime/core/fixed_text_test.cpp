/*
 * Checks rt::String<N>, which always holds N bytes padded with blanks, and rt::CString<N>, which
 * keeps a zero byte within its N bytes. It covers cutting at capacity, assignment and comparison
 * across capacities and kinds, and use as byte-copyable record fields with no gaps between them.
 */
#include "runtime/core/fixed_text.h"
#include "tests/support/cp.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace {

using rt::CString;
using rt::String;

// String<5> always shows five bytes: empty is five blanks, "ab" gains three blanks and "abcdefg"
// is cut to "abcde". Only clipped drops the padding.
TEST(FixedText, StringPadsWithBlanksAndCutsAtItsCapacity) {
    String<5> text;
    EXPECT_EQ(text.view(), "     ");
    text = "ab";
    EXPECT_EQ(text.view(), "ab   ");
    EXPECT_EQ(text.str(), "ab   ");
    EXPECT_EQ(text.clipped(), "ab");
    text = "abcdefg";
    EXPECT_EQ(text.view(), "abcde");
    text = "";
    EXPECT_EQ(text.view(), "     ");
    text = cp("Čćžšđ ČĆ");
    EXPECT_EQ(text.view(), cp("Čćžšđ"));
}

// Capacity 5 leaves room for four characters and the zero, so "abcdefg" keeps "abcd". Blanks typed
// into a CString stay in view, and unused bytes are zeros, not blanks.
TEST(FixedText, CStringKeepsRoomForItsZeroByte) {
    CString<5> text;
    EXPECT_EQ(text.view(), "");
    text = "ab ";
    EXPECT_EQ(text.view(), "ab ");
    EXPECT_EQ(text.clipped(), "ab");
    EXPECT_EQ(std::string(text.data, 5), std::string("ab \0\0", 5));
    text = "abcdefg";
    EXPECT_EQ(text.view(), "abcd");
    EXPECT_EQ(text.data[4], '\0');
    text = "";
    EXPECT_EQ(text.view(), "");
    // With capacity 1 only the zero fits, so every text reads back empty.
    CString<1> onlyTheZero("abc");
    EXPECT_EQ(onlyTheZero.view(), "");
}

// view reads at most capacity minus one bytes, so four bytes with no zero show as three.
TEST(FixedText, CStringViewStopsAtItsCapacityWhenTheZeroIsMissing) {
    CString<4> text;
    std::memcpy(text.data, "wxyz", 4);
    EXPECT_EQ(text.view(), "wxy");
}

// Assignment goes through the source's view. String<6> "ab" is "ab    ", of which CString<4> keeps
// "ab ", and a CString's "xy" is padded with blanks in String<6>.
TEST(FixedText, TextsOfOtherCapacitiesAndKindsAssignAndCompare) {
    String<3> shortText;
    shortText = String<6>("abcdef");
    EXPECT_EQ(shortText.view(), "abc");
    CString<4> zeroEnded;
    zeroEnded = String<6>("ab");
    EXPECT_EQ(zeroEnded.view(), "ab ");
    String<6> wide;
    wide = CString<4>("xy");
    EXPECT_EQ(wide.view(), "xy    ");

    EXPECT_EQ(String<5>("ab"), String<8>("ab"));
    EXPECT_EQ(CString<6>("ab  "), String<3>("ab"));
    EXPECT_NE(String<5>("ab"), CString<6>("abc"));
}

// Bytes compare as unsigned values, so "A" sorts before "a" and 'Z' before 0x8A. A leading blank
// counts, but trailing blanks never do.
TEST(FixedText, ComparisonsIgnoreTrailingBlanks) {
    struct Case {
        std::string a;
        std::string b;
        int order;
    };
    const std::vector<Case> cases = {
        {"ab", "ab", 0}, {"ab", "ab   ", 0}, {"", "  ", 0},  {"ab", "abc", -1},
        {"b", "a", 1},   {" a", "a", -1},    {"A", "a", -1}, {"Z", "\x8A", -1}, // byte order
    };
    for (const auto& c : cases) {
        const String<5> fixed(c.a);
        const CString<6> zeroEnded(c.a);
        const auto order = c.order < 0   ? std::strong_ordering::less
                           : c.order > 0 ? std::strong_ordering::greater
                                         : std::strong_ordering::equal;
        EXPECT_EQ(fixed <=> std::string_view(c.b), order) << c.a << " | " << c.b;
        EXPECT_EQ(zeroEnded <=> std::string_view(c.b), order) << c.a << " | " << c.b;
        EXPECT_EQ(fixed == c.b, c.order == 0) << c.a << " | " << c.b;
        EXPECT_EQ(c.b == zeroEnded, c.order == 0) << c.a << " | " << c.b;
        // b is cut to four bytes here; the longest b, "ab   ", becomes "ab  " and still compares
        // equal.
        EXPECT_EQ(fixed <=> String<4>(c.b), order) << c.a << " | " << c.b;
    }
    EXPECT_TRUE(String<3>("a") < "b");
    EXPECT_TRUE("b" > CString<3>("a"));
}

// The fields hold only chars, so there is no padding: they sit at offsets 0, 3 and 8, and the
// record is 10 bytes.
struct Record {
    rt::String<3> code;
    rt::CString<5> name;
    rt::String<2> mark;
};

TEST(FixedText, RecordsOfFixedTextsHaveFixedOffsetsAndCopyAsBytes) {
    static_assert(std::is_standard_layout_v<Record>);
    static_assert(std::is_trivially_copyable_v<Record>);
    EXPECT_EQ(offsetof(Record, code), 0u);
    EXPECT_EQ(offsetof(Record, name), 3u);
    EXPECT_EQ(offsetof(Record, mark), 8u);
    EXPECT_EQ(sizeof(Record), 10u);

    Record original;
    original.code = "A1";
    original.name = "Ivo";
    original.mark = "DA";
    Record copy;
    std::memcpy(&copy, &original, sizeof copy);
    EXPECT_EQ(copy.code, "A1");
    EXPECT_EQ(copy.name, "Ivo");
    EXPECT_EQ(copy.mark, "DA");
    // The raw bytes show that String pads with blanks and CString pads with zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&copy), sizeof copy),
              std::string("A1 Ivo\0\0DA", 10));
}

} // namespace
