/*
 * Checks the font-substitution helpers. substituteFontFamily maps a face name that a program asks
 * for onto a font family installed here; case and surrounding spaces do not matter, and an unknown
 * or empty face falls back to the same family. Each face case checks both the returned name and
 * the family Qt actually resolves for it, so a mapping to a family that is not installed fails.
 * fontWeight maps numeric weights onto QFont weights.
 */
#include "runtime/qtsupport/font_substitute.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

using rt::qtsupport::fontWeight;
using rt::qtsupport::substituteFontFamily;

struct FaceCase {
    const char* face;
    const char* family;
};

// gtest finds this overload by argument-dependent lookup and uses it to name each parameter in its
// output. It prints the face alone, in quotes, so a face such as "  arial ce " shows its spaces.
void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << '"' << c.face << '"';
}

class FontSubstituteTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FontSubstituteTest, WindowsFaceGetsInstalledStandIn) {
    const FaceCase& c = GetParam();
    const QString family = substituteFontFamily(QString::fromUtf8(c.face));
    EXPECT_EQ(family.toStdString(), c.family);
    // The stand-in is really installed: Qt draws with it and not with a fallback.
    EXPECT_EQ(QFontInfo(QFont(family)).family().toStdString(), c.family);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontSubstituteTest,
    ::testing::Values(
        FaceCase{"Arial", "Liberation Sans"}, FaceCase{"Arial CE", "Liberation Sans"},
        FaceCase{"  arial ce ", "Liberation Sans"}, FaceCase{"MS Sans Serif", "Liberation Sans"},
        FaceCase{"Arial Narrow", "Liberation Sans Narrow"},
        FaceCase{"Times New Roman", "Liberation Serif"},
        FaceCase{"Times New Roman CE", "Liberation Serif"}, FaceCase{"Courier", "Liberation Mono"},
        FaceCase{"Courier New", "Liberation Mono"},
        FaceCase{"Courier New Baltic", "Liberation Mono"}, FaceCase{"Verdana", "DejaVu Sans"},
        FaceCase{"Tahoma", "DejaVu Sans"},
        // An installed face keeps its name; an unknown one and none fall back.
        FaceCase{"DejaVu Serif", "DejaVu Serif"}, FaceCase{"No Such Face 123", "Liberation Sans"},
        FaceCase{"", "Liberation Sans"}));

TEST(FontWeightTest, WindowsWeightsMapOntoQtWeights) {
    EXPECT_EQ(fontWeight(0), QFont::Normal);
    EXPECT_EQ(fontWeight(400), QFont::Normal);
    EXPECT_EQ(fontWeight(700), QFont::Bold);
    EXPECT_EQ(fontWeight(100), QFont::Thin);
    EXPECT_EQ(fontWeight(900), QFont::Black);
    // Weights past either end are clamped: 5000 gives 1000 and -3 gives 1, while 0 counts as
    // normal, like 400.
    EXPECT_EQ(fontWeight(5000), static_cast<QFont::Weight>(1000));
    EXPECT_EQ(fontWeight(-3), static_cast<QFont::Weight>(1));
}

} // namespace
