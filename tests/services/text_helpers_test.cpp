// CL and QX_EXPLODE.

#include "services/datamodel/datamodel_files.h"
#include "services/desktop/text_helpers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ClTest, RemovesLeadingAndTrailingBlanksOnly) {
    EXPECT_EQ(CL("  Zagreb  "), "Zagreb");
    EXPECT_EQ(CL("Sveti  Ivan"), "Sveti  Ivan");
    EXPECT_EQ(CL("    "), "");
    EXPECT_EQ(CL(""), "");
}

// The parts as the callers read them: each without trailing blanks.
std::vector<std::string> parts() {
    std::vector<std::string> out;
    for (const auto& element : GLO_EXPLODE) {
        out.push_back(element.clipped());
    }
    return out;
}

std::vector<std::string> expected(std::vector<std::string> first) {
    first.resize(22);
    return first;
}

struct ExplodeCase {
    const char* name;
    std::string text;
    std::string delimiter;
    std::vector<std::string> parts;
};

class ExplodeTest : public ::testing::TestWithParam<ExplodeCase> {};

TEST_P(ExplodeTest, SplitsIntoTheSharedParts) {
    // Whatever an earlier split left is blanked first.
    for (auto& element : GLO_EXPLODE) {
        element = "old";
    }
    QX_EXPLODE(GetParam().text, GetParam().delimiter);
    EXPECT_EQ(parts(), expected(GetParam().parts));
}

std::string numbered(int count, char delimiter) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? std::string(1, delimiter) : std::string()) + "p" + std::to_string(i);
    }
    return text;
}

std::vector<std::string> numberedParts(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back("p" + std::to_string(i));
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplodeTest,
    ::testing::Values(ExplodeCase{"Date", "12.3.2020", ".", {"12", "3", "2020"}},
                      ExplodeCase{"NoDelimiterLeavesTheFirstBlank", "Zagreb", ".", {"", "Zagreb"}},
                      ExplodeCase{"DelimiterWithTrailingBlanks", "a|b|c", "|  ", {"a", "b", "c"}},
                      ExplodeCase{"EmptyParts", "|x||", "|", {"", "x", "", ""}},
                      ExplodeCase{"LastPartLosesTrailingBlanks", "a;b   ", ";", {"a", "b"}},
                      ExplodeCase{"TwentyTwoPartsAreKept", numbered(22, ','), ",",
                                  numberedParts(22)},
                      ExplodeCase{"MoreThanTwentyTwoPartsKeepTheFirst", numbered(25, ','), ",",
                                  numberedParts(22)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExplodeLimitsTest, APartKeepsAtMost222Characters) {
    QX_EXPLODE("x;" + std::string(300, 'y'), ";");
    EXPECT_EQ(GLO_EXPLODE[1].clipped(), std::string(222, 'y'));
}

TEST(ExplodeLimitsTest, TheRestAfterTheFirstDelimiterIsHeldIn1024Characters) {
    // 5 parts of 250 characters after the first delimiter: the working text cuts the fifth.
    std::string text = "head";
    for (char c : std::string("abcde")) {
        text += ";" + std::string(250, c);
    }
    QX_EXPLODE(text, ";");
    EXPECT_EQ(GLO_EXPLODE[0].clipped(), "head");
    EXPECT_EQ(GLO_EXPLODE[4].clipped(), std::string(222, 'd'));
    EXPECT_EQ(GLO_EXPLODE[5].clipped(), std::string(1024 - 4 * 251, 'e'));
}

} // namespace
