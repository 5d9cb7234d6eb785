// The scroll-bar stops of the table list over its names.

#include "generator/text_stops.h"

#include <gtest/gtest.h>

namespace {

// Pads or cuts the text to 50 characters, the width every stop has.
std::string padded(std::string text) {
    text.resize(50, ' ');
    return text;
}

// With no shared beginning, the bounds are each name's first four characters in capitals, and the
// 100 stops run sorted between them.
TEST(TextStopsTest, LettersFromTheFirstToTheLastNameWithoutARoot) {
    const auto stops = generator::textStops("Akcije", "Zupanije");
    EXPECT_EQ(generator::QX.STRINGROOTLEN, 0);
    EXPECT_EQ(generator::QX.LOWSTRING.str(), "AKCI");
    EXPECT_EQ(generator::QX.HIGHSTRING.str(), "ZUPA");
    ASSERT_EQ(stops.size(), 100U);
    EXPECT_EQ(stops.front(), padded("AKCI"));
    EXPECT_EQ(stops.back(), padded("ZUPA"));
    EXPECT_TRUE(std::is_sorted(stops.begin(), stops.end()));
}

// The five shared characters begin every stop; the last stop adds the higher name's next character
// in capitals.
TEST(TextStopsTest, ACommonBeginningIsTheRootOfEveryStop) {
    const auto stops = generator::textStops("donor", "donori");
    EXPECT_EQ(generator::QX.STRINGROOTLEN, 5);
    for (const auto& stop : stops) {
        EXPECT_EQ(stop.substr(0, 5), "donor");
    }
    EXPECT_EQ(stops.back(), padded("donorI"));
}

// Equal bounds make the full width the root, with a step of 0, so each stop is the name itself.
TEST(TextStopsTest, OneRowGivesItsOwnKeyAtEveryStop) {
    const auto stops = generator::textStops("zupanije", "zupanije");
    EXPECT_EQ(generator::QX.STRINGROOTLEN, 50);
    EXPECT_EQ(generator::QX.STEPVALUE, 0);
    EXPECT_EQ(generator::QX.LOWSTRING.str(), "    ");
    for (const auto& stop : stops) {
        EXPECT_EQ(stop, padded("zupanije"));
    }
}

// Each call rebuilds the set from the flag: 4 yields the digits, 1 the capitals with Š, 9 adds
// small letters and 2 yields thirty characters.
TEST(TextStopsTest, DigitsPunctuationAndSmallLettersJoinTheSortCharactersByFlag) {
    generator::PrepareTextStops(50, 4, 0, "a", "b");
    EXPECT_EQ(generator::QX.SORTCHARACTERS.clipped(), "0123456789");
    generator::PrepareTextStops(50, 1, 0, "a", "b");
    const auto upperOnly = generator::QX.SORTCHARACTERS;
    EXPECT_EQ(upperOnly.view().substr(0, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_NE(upperOnly.clipped().find('\x8A'), std::string::npos); // Š
    generator::PrepareTextStops(50, 4 + 8 + 1, 1, "a", "b");        // letters only
    EXPECT_EQ(generator::QX.SORTCHARACTERS, upperOnly);
    generator::PrepareTextStops(50, 9, 0, "a", "b");
    EXPECT_NE(generator::QX.SORTCHARACTERS.clipped().find('z'), std::string::npos);
    generator::PrepareTextStops(50, 2, 0, "a", "b");
    EXPECT_EQ(generator::QX.SORTCHARACTERCOUNT, 30);
}

// A name below the first stop gives 0 and the top name gives 100; "akcije" lies above AKCI, so it
// gives 2.
TEST(TextStopsTest, TheThumbStandsAtTheFirstStopNotBelowTheName) {
    const auto stops = generator::textStops("akcije", "zupanije");
    EXPECT_EQ(generator::thumbFor(stops, "a"), 0);
    EXPECT_EQ(generator::thumbFor(stops, "akcije"), 2); // the first stop, AKCI, is below it
    EXPECT_EQ(generator::thumbFor(stops, "zupanije"), 100);
    const int middle = generator::thumbFor(stops, "lozinke");
    EXPECT_GT(middle, 30);
    EXPECT_LT(middle, 70);
}

} // namespace
