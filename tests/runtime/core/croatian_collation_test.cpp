/*
 * Checks rt::compareCroatian on single-byte cp1250 text built from UTF-8 literals through cp and
 * cpAll, looking only at the sign of each result. The first two tests shuffle or reverse an
 * alphabet and a list of surnames, sort them ignoring case, and expect the original order back.
 * The third checks hand-picked pairs with case ignored and respected. The last checks all 256 byte
 * values against the cp1250_croatian_ci weight table, and only when the MariaDB character set
 * files are installed.
 */
#include "runtime/core/croatian_collation.h"
#include "tests/support/cp.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Folds a comparison result to -1, 0 or 1, because only the sign of compareCroatian is checked;
// for example, sign(-7) is 0 - 1 = -1.
int sign(int value) {
    return (value > 0) - (value < 0);
}

// This is the case-ignoring ordering used by std::sort (third argument true). Texts that differ
// only in case compare equal here, so the lists avoid such pairs, since std::sort would leave
// their order unspecified.
bool sortsBefore(const std::string& a, const std::string& b) {
    return rt::compareCroatian(a, b, true) < 0;
}

std::vector<std::string> cpAll(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const auto& text : utf8) {
        out.push_back(cp(text));
    }
    return out;
}

TEST(CroatianCollation, SortsTheCroatianLettersInTheirPlaces) {
    // The mixed case shows that case plays no part, while č and ć follow c, đ follows d, š follows
    // s and ž follows z.
    const auto expected = cpAll({"A", "b", "C", "č", "Ć", "d", "Đ", "e", "S", "š", "T", "z", "Ž"});
    auto sorted = expected;
    // A fixed seed gives the same shuffle on every run, so a failure reproduces.
    std::mt19937 random(1);
    std::shuffle(sorted.begin(), sorted.end(), random);
    std::sort(sorted.begin(), sorted.end(), sortsBefore);
    EXPECT_EQ(sorted, expected);
}

TEST(CroatianCollation, SortsSurnamesLetterByLetter) {
    // Dž and Lj count as two letters each: Džaja follows Dabo because a sorts before ž, Ljubić
    // follows Lasić because a sorts before j, and zzz precedes Žagar because z sorts before ž.
    const auto expected =
        cpAll({"Cvitković", "Čop", "Ćosić", "Dabo", "Džaja", "Đurić", "Eterović", "Lasić", "Ljubić",
               "Sabo", "Šarić", "Tomić", "Zec", "zzz", "Žagar"});
    auto sorted = expected;
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), sortsBefore);
    EXPECT_EQ(sorted, expected);
}

TEST(CroatianCollation, ComparesAsTheServerDoes) {
    struct Case {
        std::string a;
        std::string b;
        int ignoringCase;
        int respectingCase;
    };
    // Each case gives the expected sign of compare(a, b), first ignoring case and then respecting
    // it. "čop" against "ČOP" is 0 and 1, so with case respected the lower-case text sorts after
    // the upper-case one.
    const std::vector<Case> cases = {
        {"čop", "ČOP", 0, 1},     {"Ana", "ana", 0, -1},
        {"ana", "Ante", -1, -1}, // case only decides between otherwise equal texts
        {"Ana", "Ana   ", 0, 0}, // trailing blanks do not count
        {"", "   ", 0, 0},        {"Ana", "Ana Marija", -1, -1},
        {"abc\t", "abc", -1, -1}, // a control character sorts before the padding blank
        {"É", "E", 0, 1},         // marks of non-Croatian letters only break ties
        {"Ł", "l", 0, 1},         {"ß", "S", 0, 1},
        {"Č", "C", 1, 1},         {"Ž", "zzz", 1, 1},
        {"9", "A", -1, -1},                            // digits before letters
        {"Ž", "[", -1, -1},                            // other signs after the letters
        {"Ž", "€", -1, -1},       {"10", "9", -1, -1}, // texts, not numbers
    };
    for (const auto& c : cases) {
        const auto a = cp(c.a);
        const auto b = cp(c.b);
        // Each case is checked in both argument orders, which requires the swapped call to give
        // the opposite sign.
        EXPECT_EQ(sign(rt::compareCroatian(a, b, true)), c.ignoringCase) << c.a << " | " << c.b;
        EXPECT_EQ(sign(rt::compareCroatian(b, a, true)), -c.ignoringCase) << c.a << " | " << c.b;
        EXPECT_EQ(sign(rt::compareCroatian(a, b, false)), c.respectingCase) << c.a << " | " << c.b;
        EXPECT_EQ(sign(rt::compareCroatian(b, a, false)), -c.respectingCase) << c.a << " | " << c.b;
    }
}

// The weights of cp1250_croatian_ci as the MariaDB server installs them with its character
// set definitions, when it is installed here.
std::optional<std::array<int, 256>> serverWeights() {
    // Tries the two install paths in turn. A missing file moves on to the next path, but a file
    // without the collation or with a malformed map ends the search with no table.
    for (const char* path :
         {"/usr/share/mysql/charsets/cp1250.xml", "/usr/share/mariadb/charsets/cp1250.xml"}) {
        std::ifstream file(path);
        if (!file) {
            continue;
        }
        std::stringstream content;
        content << file.rdbuf();
        const std::string xml = content.str();
        const auto collation = xml.find("<collation name=\"cp1250_croatian_ci\">");
        const auto mapStart = xml.find("<map>", collation);
        const auto mapEnd = xml.find("</map>", mapStart);
        // A find that starts from npos returns npos, so a missing collation also makes mapStart
        // and mapEnd npos, and this one check covers all three.
        if (collation == std::string::npos || mapStart == std::string::npos ||
            mapEnd == std::string::npos) {
            return std::nullopt;
        }
        // 5 is the length of "<map>", so the stream holds only the hex numbers between the tags.
        std::istringstream map(xml.substr(mapStart + 5, mapEnd - mapStart - 5));
        std::array<int, 256> weights{};
        // Reads exactly 256 hex values, one weight per byte value in byte order; a shorter or
        // malformed map gives no table.
        for (int& weight : weights) {
            if (!(map >> std::hex >> weight)) {
                return std::nullopt;
            }
        }
        return weights;
    }
    return std::nullopt;
}

TEST(CroatianCollation, OrdersEveryPairOfBytesAsMariaDbCroatianCollation) {
    const auto server = serverWeights();
    if (!server) {
        GTEST_SKIP() << "MariaDB's character set definitions are not installed";
    }
    // All 65536 pairs of one-byte texts are compared, ignoring case, against the difference of
    // their server weights. ASSERT stops at the first mismatch, so a broken table reports one pair
    // instead of thousands.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string textA(1, static_cast<char>(a));
            const std::string textB(1, static_cast<char>(b));
            ASSERT_EQ(sign(rt::compareCroatian(textA, textB, true)),
                      sign((*server)[a] - (*server)[b]))
                << "bytes " << a << " and " << b;
        }
        // A byte after the end of a shorter text meets the padding blank.
        ASSERT_EQ(sign(rt::compareCroatian("x" + std::string(1, static_cast<char>(a)), "x", true)),
                  sign((*server)[a] - (*server)[' ']))
            << "byte " << a;
    }
}

} // namespace
