#include "runtime/core/cp1250.h"
#include "tests/support/cp.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string byteText(int byte) {
    return std::string(1, static_cast<char>(byte));
}

// The C library's own Windows-1250 converter, as an independent reference.
class SystemConverter {
public:
    SystemConverter() : handle_(iconv_open("UTF-32LE", "CP1250")) {}
    ~SystemConverter() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    SystemConverter(const SystemConverter&) = delete;
    SystemConverter& operator=(const SystemConverter&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<char32_t> toUnicode(unsigned char byte) {
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[4] = {};
        char* inPointer = in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) ==
            static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
               char32_t{out[3]} << 24;
    }

private:
    iconv_t handle_;
};

TEST(Cp1250, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all256;
    for (int byte = 0; byte < 256; ++byte) {
        all256 += static_cast<char>(byte);
        EXPECT_EQ(rt::utf8ToCp1250(rt::cp1250ToUtf8(byteText(byte))), byteText(byte))
            << "byte " << byte;
    }
    EXPECT_EQ(rt::utf8ToCp1250(rt::cp1250ToUtf8(all256)), all256);
}

TEST(Cp1250, AgreesWithTheSystemConverterAndKeepsUndefinedCodesAsC1Controls) {
    SystemConverter reference;
    if (!reference.valid()) {
        GTEST_SKIP() << "the C library has no CP1250 converter";
    }
    std::vector<int> undefined;
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = reference.toUnicode(static_cast<unsigned char>(byte));
        if (expected) {
            EXPECT_EQ(rt::cp1250ToUnicode(static_cast<unsigned char>(byte)), *expected)
                << "byte " << byte;
        } else {
            undefined.push_back(byte);
            EXPECT_EQ(rt::cp1250ToUnicode(static_cast<unsigned char>(byte)),
                      static_cast<char32_t>(byte));
        }
    }
    EXPECT_EQ(undefined, (std::vector<int>{0x81, 0x83, 0x88, 0x90, 0x98}));
}

TEST(Cp1250, CroatianLettersHaveTheirCodes) {
    EXPECT_EQ(cp("ČĆĐŠŽčćđšž"), "\xC8\xC6\xD0\x8A\x8E\xE8\xE6\xF0\x9A\x9E");
    EXPECT_EQ(rt::cp1250ToUtf8("\xC8op \x80 \x9E"), "Čop € ž");
}

TEST(Cp1250, TextThatCannotBeConvertedBecomesQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"abc", "abc"},
        {"ø", "?"},                   // a Latin letter Windows-1250 lacks
        {"a😀b", "a?b"},               // outside the Basic Multilingual Plane
        {"\u0080", "?"},              // a C1 control whose code holds the euro sign
        {"\u0081", "\x81"},           // an undefined code keeps its C1 control
        {"\x80", "?"},                // a lone continuation byte
        {"\xC3", "?"},                // a sequence cut short at the end
        {"a\xE2\x82", "a??"},         // likewise, three bytes expected
        {"\xC3x", "?x"},              // a lead byte without continuation
        {"\xC0\x80", "??"},           // overlong form of U+0000
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
        {"\xFF", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::utf8ToCp1250(c.utf8), c.expected) << c.utf8;
    }
}

TEST(Cp1250, CharactersOutsideTheCodePageHaveNoByte) {
    EXPECT_EQ(rt::unicodeToCp1250(U'Č'), '\xC8');
    EXPECT_EQ(rt::unicodeToCp1250(U'ß'), '\xDF');
    EXPECT_EQ(rt::unicodeToCp1250(U'\u00FF'), '?');
    EXPECT_EQ(rt::unicodeToCp1250(U'\u02D9'), '\xFF');
    EXPECT_EQ(rt::unicodeToCp1250(char32_t{0x110000}), '?');
}

// A text file in UTF-8 is told by its byte order mark, or by letters beyond ASCII that all
// form UTF-8; its content then comes as Windows-1250 without the mark.
TEST(Cp1250, TextFilesInUtf8AreToldAndConverted) {
    struct Case {
        std::string content;
        rt::TextFileEncoding encoding;
        std::string cp1250;
    };
    using enum rt::TextFileEncoding;
    const std::vector<Case> cases = {
        {"", Cp1250, ""},
        {"Horvat,Ana\r\n", Cp1250, "Horvat,Ana\r\n"},
        {"\xEF\xBB\xBFHorvat", Utf8, "Horvat"},
        {"\xEF\xBB\xBF", Utf8, ""},
        {"\xC5\xA0u\xC5\xA1nji\xC4\x87", Utf8, "\x8Au\x9Anji\xE6"}, // Šušnjić in UTF-8
        {"\xEF\xBB\xBF\xC5\xA0u\xC5\xA1", Utf8, "\x8Au\x9A"},       // with the mark
        {"\x8Au\x9Anji\xE6", Cp1250, "\x8Au\x9Anji\xE6"},           // Šušnjić in cp1250
        {"\xE8"
         "ep",
         Cp1250,
         "\xE8"
         "ep"},                                     // čep
        {"\xC5\xA0u\xE6", Cp1250, "\xC5\xA0u\xE6"}, // not UTF-8 throughout
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::textFileEncoding(c.content), c.encoding) << c.content;
        EXPECT_EQ(rt::textFileToCp1250(c.content), c.cp1250) << c.content;
    }
}

} // namespace
