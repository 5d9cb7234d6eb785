/*
 * Tests how report totals are shown and how they add up. A parameterised suite gives
 * Totals::format a Total set with kind, decimals, separator and blank-when-zero, then compares the
 * text it returns for a value. A second test builds a layout with a detail band and a footer of
 * total controls. It resets a Totals from that layout, adds the detail band five times, then
 * restarts totals by group and by page, checking that each restart clears only the totals of the
 * scope it names.
 */
#include "runtime/report/totals.h"

#include <gtest/gtest.h>

namespace {

using namespace rt::report;
using rt::Decimal;

// One formatting case: the settings copied into a Total, the value to format and the text
// expected.
struct FormatCase {
    TotalKind kind;
    int decimals;
    char separator;
    bool blankWhenZero;
    Decimal value;
    const char* text;
};

// Lets GoogleTest name a failing case by its kind, value and expected text instead of its raw
// bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << (c.kind == TotalKind::Count ? "count " : "sum ") << c.value.toString() << " as \""
         << c.text << '"';
}

class TotalFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TotalFormatTest, ValueAsTheControlShowsIt) {
    const FormatCase& c = GetParam();
    Total total;
    total.kind = c.kind;
    total.decimals = c.decimals;
    total.decimalSeparator = c.separator;
    total.blankWhenZero = c.blankWhenZero;
    EXPECT_EQ(Totals::format(total, c.value), c.text);
}

// At 0 decimals 19.50 rounds to 20. A count shows 12 whatever decimals and separator it is given.
// Blank-when-zero turns a zero into an empty text for both kinds.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalFormatTest,
    ::testing::Values(
        FormatCase{TotalKind::Sum, 2, '.', false, Decimal::fromUnits(1975, 2), "19.75"},
        FormatCase{TotalKind::Sum, 2, ',', false, Decimal::fromUnits(-1975, 2), "-19,75"},
        FormatCase{TotalKind::Sum, 0, '.', false, Decimal::fromUnits(1950, 2), "20"},
        FormatCase{TotalKind::Sum, 2, '.', false, Decimal(0), "0.00"},
        FormatCase{TotalKind::Sum, 2, '.', true, Decimal(0), ""},
        FormatCase{TotalKind::Count, 2, ',', false, Decimal(12), "12"},
        FormatCase{TotalKind::Count, 2, '.', true, Decimal(0), ""}));

TEST(TotalsTest, SumsCountsAndRestartsByScope) {
    Layout layout;
    Band row;
    row.name = "row";
    Control value;
    value.name = "value";
    row.controls.push_back(value);
    Band footer;
    footer.name = "footer";
    auto total = [](std::string name, Total t) {
        Control c;
        c.name = std::move(name);
        c.content = Content::Total;
        c.total = std::move(t);
        return c;
    };
    footer.controls = {total("all", Total::sumOf("value")),
                       total("inGroup", Total::sumOf("value", TotalReset::Group, "g")),
                       total("inOther", Total::sumOf("value", TotalReset::Group, "other")),
                       total("onPage", Total::countOf("value", TotalReset::Page)),
                       total("unrelated", Total::sumOf("nothing"))};
    layout.bands = {row, footer};

    Totals totals;
    totals.reset(layout);
    // Of these texts, 1.25, " 2 " and -0.5 are summed, so surrounding spaces are trimmed, while
    // "x" and the empty text add nothing: 1.25 + 2 - 0.5 = 2.75. The page count still reaches 5,
    // so every added band counts, number or not.
    for (const char* text : {"1.25", " 2 ", "x", "", "-0.5"}) {
        layout.bands[0].controls[0].text = text;
        totals.add(layout, layout.bands[0]);
    }
    EXPECT_EQ(totals.value("all"), Decimal::fromUnits(275, 2));
    EXPECT_EQ(totals.value("onPage"), Decimal(5));
    // A total over a control the band lacks stays zero, and an unknown total name reads as zero
    // rather than failing.
    EXPECT_EQ(totals.value("unrelated"), Decimal(0));
    EXPECT_EQ(totals.value("no such control"), Decimal(0));

    // Restarting group "g" clears only the totals reset by that group, so the "other" group keeps
    // 2.75. The page restart below leaves the report-wide sum untouched.
    totals.restart(layout, TotalReset::Group, "g");
    EXPECT_EQ(totals.value("inGroup"), Decimal(0));
    EXPECT_EQ(totals.value("inOther"), Decimal::fromUnits(275, 2));
    totals.restart(layout, TotalReset::Page);
    EXPECT_EQ(totals.value("onPage"), Decimal(0));
    EXPECT_EQ(totals.value("all"), Decimal::fromUnits(275, 2));
}

} // namespace
