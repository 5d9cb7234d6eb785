// The label report: labels placed across and down the sheets, checked from the pages' display
// lists in thousandths of an inch, and the text of the labels read back from a PDF.

#include "correspondence/label_report.h"
#include "correspondence/label_sheet.h"
#include "runtime/core/cp1250.h"
#include "runtime/report/printer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using correspondence::LabelPlace;

// Checks the label report against a new sheet of 3 columns and 8 rows, with its code set to 1
// after the new-sheet values. It covers the line rectangles and pitches of a sheet, the places
// labels take from a chosen first row and column, and the pages renderLabels draws. It also checks
// the text a PDF printer writes. Places count sheets from 1 and rows and columns from 0. Labels
// are built from UTF-8 text stored as CP1250, as the records hold it.
EtikoorRecord newSheet() {
    EtikoorRecord sheet{};
    correspondence::setNewSheetValues(sheet);
    sheet.SIFRA = rt::Decimal(1);
    return sheet;
}

EtiketeRecord label(const std::string& line1Utf8, const std::string& line2Utf8 = "",
                    const std::string& line3Utf8 = "") {
    EtiketeRecord record{};
    record.S1 = rt::utf8ToCp1250(line1Utf8);
    record.S2 = rt::utf8ToCp1250(line2Utf8);
    record.S3 = rt::utf8ToCp1250(line3Utf8);
    return record;
}

std::vector<EtiketeRecord> numberedLabels(int count) {
    std::vector<EtiketeRecord> labels;
    for (int i = 1; i <= count; ++i) {
        labels.push_back(label("Naljepnica " + std::to_string(i)));
    }
    return labels;
}

// Returns the first drawn item that matches both the control name and the exact UTF-8 text, or
// null when none matches, so a label is found by its text rather than by its order.
const rt::report::DrawnItem* item(const rt::report::Page& page, const std::string& control,
                                  const std::string& text) {
    for (const auto& drawn : page.items) {
        if (drawn.control == control && drawn.textUtf8 == text) {
            return &drawn;
        }
    }
    return nullptr;
}

TEST(LabelSheet, NewSheetPlacesFirstLineAndAnyLabelByItsPitch) {
    const EtikoorRecord sheet = newSheet();
    EXPECT_EQ(correspondence::labelLineRect(sheet, 0, 0, 1),
              (rt::report::Rect{200, 200, 1650, 120}));
    EXPECT_EQ(correspondence::labelLineRect(sheet, 1, 2, 1),
              (rt::report::Rect{5400, 1600, 1650, 120}));
    // Line 6 of row 7, column 1: 1 x 2600 + 200 + 550 across, 7 x 1400 + 200 + 650 down.
    EXPECT_EQ(correspondence::labelLineRect(sheet, 7, 1, 6),
              (rt::report::Rect{3350, 10650, 2000, 500}));
    const correspondence::LabelLine line8 = correspondence::labelLine(sheet, 8);
    EXPECT_EQ(line8.x, 0);
    EXPECT_EQ(line8.y, 0);
    EXPECT_EQ(line8.fontSize, 10);
    EXPECT_EQ(line8.fontFace, "Arial CE");
}

TEST(LabelSheet, SheetWithoutRowsOrColumnsIsRefused) {
    struct Case {
        std::uint8_t columns, rows;
        bool refused;
    };
    for (const Case c : {Case{3, 0, true}, Case{0, 8, true}, Case{0, 0, true}, Case{1, 1, false}}) {
        EtikoorRecord sheet = newSheet();
        sheet.BROJSTUPACA = c.columns;
        sheet.BROJREDOVA = c.rows;
        // A zero in either count is enough: 3 x 0 and 0 x 8 are refused as 0 x 0 is, while 1 x 1
        // prints. A refused sheet also makes labelPlaces throw rather than return places.
        EXPECT_EQ(!correspondence::unprintableReason(sheet).empty(), c.refused)
            << int(c.columns) << " x " << int(c.rows);
        if (c.refused) {
            EXPECT_THROW(correspondence::labelPlaces(sheet, 1, 0, 0), std::invalid_argument);
        }
    }
}

TEST(LabelPlaces, FromAFirstRowAndColumnAcrossAndDownTheSheets) {
    const EtikoorRecord sheet = newSheet(); // 3 columns, 8 rows
    struct Case {
        int firstRow, firstColumn;
        std::vector<LabelPlace> expected;
    };
    const std::vector<Case> cases = {
        {2, 1, {{1, 2, 1}, {1, 2, 2}, {1, 3, 0}}},
        {8, 0, {{2, 0, 0}, {2, 0, 1}}}, // beyond the last row: the first sheet stays empty
        {0, 3, {{1, 1, 0}, {1, 1, 1}}}, // beyond the last column: the first row stays empty
        {7, 2, {{1, 7, 2}, {2, 0, 0}}}, // the last place, then the next sheet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(correspondence::labelPlaces(sheet, c.expected.size(), c.firstRow, c.firstColumn),
                  c.expected)
            << c.firstRow << "/" << c.firstColumn;
    }
    // From the corner, 24 places fill one sheet: label 24 (index 23) takes the last place, row 7
    // column 2, and label 25 opens sheet 2.
    const auto full = correspondence::labelPlaces(sheet, 25, 0, 0);
    EXPECT_EQ(full[23], (LabelPlace{1, 7, 2}));
    EXPECT_EQ(full[24], (LabelPlace{2, 0, 0}));
}

TEST(LabelReport, TwentyFiveLabelsFromRowTwoColumnOneLandOnTwoPages) {
    const EtikoorRecord sheet = newSheet();
    const auto pages = correspondence::renderLabels(sheet, numberedLabels(25), 2, 1, 72);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    // The first place is row 2, column 1: place 7 of the 24 of a sheet, so the first sheet
    // takes labels 1 to 17 and the second sheet labels 18 to 25 from its corner on.
    int placed = 0;
    for (int n = 1; n <= 25; ++n) {
        // For n = 1 the place is 2 x 3 + 1 = 7, giving row 7 / 3 = 2 and column 7 % 3 = 1. Label
        // 18 is place 0 of the second page.
        const int place = n <= 17 ? 2 * 3 + 1 + n - 1 : n - 18;
        const std::size_t page = n <= 17 ? 0 : 1;
        const auto* drawn = item((*pages)[page], "ETI:S1", "Naljepnica " + std::to_string(n));
        ASSERT_NE(drawn, nullptr) << n;
        EXPECT_EQ(drawn->rect.x, place % 3 * 2600 + 200) << n;
        EXPECT_EQ(drawn->rect.y, place / 3 * 1400 + 200) << n;
        EXPECT_EQ(drawn->rect.width, 1650) << n;
        EXPECT_EQ(drawn->fontSize, 7) << n;
        ++placed;
    }
    EXPECT_EQ(placed, 25);
    const auto* last = item((*pages)[1], "ETI:S1", "Naljepnica 25");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rect.x, 1 * 2600 + 200); // the eighth place of the second sheet
    EXPECT_EQ(last->rect.y, 2 * 1400 + 200);
}

TEST(LabelReport, EmptyBufferPrintsNothing) {
    // No labels give an empty list of pages that is still a result, unlike a cancelled report.
    const auto pages = correspondence::renderLabels(newSheet(), {}, 0, 0, 72);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->empty());
}

TEST(LabelReport, CancelledReportHasNoPages) {
    // The callback is given the count of labels done; it answers false once two are done, which
    // cancels, and the result is then empty rather than a shorter set of pages.
    const auto pages = correspondence::renderLabels(newSheet(), numberedLabels(5), 0, 0, 72,
                                                    [](std::size_t done) { return done < 2; });
    EXPECT_FALSE(pages);
}

TEST(LabelReport, PdfHoldsTheCroatianNamesOnTheirPages) {
    EtikoorRecord sheet = newSheet();
    sheet.BROJREDOVA = 1; // one row of three labels per page
    const std::vector<EtiketeRecord> labels = {
        label("Čavlović Ćiril", "Žitna 5", "10000, Zagreb"),
        label("Šimić Đurđa", "Ulica Đure Šporera 12", "51000, Rijeka"),
        label("Kovač Ana", "Ilica 1", "10000, Zagreb"),
        label("Žužić Šime", "Čakovečka 3", "40000, Čakovec"),
    };
    // Four labels at three a page take two pages, and the fourth is the only one on page 2.
    const auto pages = correspondence::renderLabels(sheet, labels, 0, 0);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("naljepnice.pdf").toStdString();
    ASSERT_TRUE(rt::report::printPages(*pages, rt::report::printerNamed("Pdf Printer", pdf)));
    QProcess reader;
    // With "-" pdftotext writes the text to standard output, with a form feed between pages;
    // waitForFinished(-1) waits with no time limit.
    reader.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(reader.waitForFinished(-1));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    const QStringList pageTexts = text.split('\f');
    ASSERT_GE(pageTexts.size(), 2);
    for (const char* expected : {"Čavlović Ćiril", "Žitna 5", "Šimić Đurđa",
                                 "Ulica Đure Šporera 12", "51000, Rijeka", "Kovač Ana"}) {
        EXPECT_TRUE(pageTexts[0].contains(QString::fromUtf8(expected))) << expected;
        // Each of the first three labels must be on page 1 only, so a label printed twice or on
        // the wrong page fails.
        EXPECT_FALSE(pageTexts[1].contains(QString::fromUtf8(expected))) << expected;
    }
    for (const char* expected : {"Žužić Šime", "Čakovečka 3", "40000, Čakovec"}) {
        EXPECT_TRUE(pageTexts[1].contains(QString::fromUtf8(expected))) << expected;
    }
}

} // namespace
