// The postcard print: attribute descriptors read as the print reads them, and the places,
// sizes and fonts that a coordinate set gives the controls, checked on the pages' display
// lists in thousandths of an inch; the texts read back from a PDF.

#include "correspondence/attribute_descriptor.h"
#include "correspondence/postcard_report.h"
#include "runtime/core/cp1250.h"
#include "runtime/report/printer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace rr = rt::report;
using correspondence::PostcardPage;
using correspondence::PostcardSide;

// One lookup case: the key asked for, the descriptor text, and what OPISZAHTJEVA must return.
struct LookupCase {
    const char* key;
    const char* descriptor;
    const char* value;
};

TEST(AttributeDescriptor, LookupFindsTheFirstItemOfTheKeyWithItsDefaults) {
    // The cases pin down the lookup rules. Keys match only in upper case and only when '[' follows
    // immediately; " LEFT [1]" and "at[" give "". The first occurrence wins. Empty brackets give
    // the defaults "Arial CE" and "9", except FONTCOL, which stays empty. An unclosed bracket
    // returns the rest of the text. "COLOR" is also found inside "FONTCOLOR[", whichever comes
    // first. Bracket contents are not trimmed, but trailing spaces of the key are ignored. PX1[10]
    // gives 10 × 39.37 = 393.70.
    const LookupCase cases[] = {
        {"AT", "AT[10,20,100,8] LEFT[1]", "10,20,100,8"},
        {"LEFT", "AT[10,20,100,8] LEFT[1]", "1"},
        {"RIGHT", "AT[10,20,100,8] LEFT[1]", ""},
        {"AT", "AT[1,2] AT[3,4]", "1,2"},
        {"TYPEFACE", "TYPEFACE[] FONTSIZE[12]", "Arial CE"},
        {"TYPEFACE", "FONTSIZE[12]", "Arial CE"},
        {"FONTSIZE", "FONTSIZE[]", "9"},
        {"FONTCOL", "FONTCOL[]", ""},
        {"FONTCOLOR", "", "Color:Black"},
        {"AT", "AT[10,20 TYPEFACE[Arial", "10,20 TYPEFACE[Arial"},
        {"COLOR", "FONTCOLOR[255] COLOR[65535]", "255"},
        {"COLOR", "COLOR[65535] FONTCOLOR[255]", "65535"},
        {"AT", "at[10,20,100,8]", ""},
        {"LEFT", " LEFT [1]   AT[1,1,200,80]", ""},
        {"TYPEFACE", "TYPEFACE[ Times New Roman ]", " Times New Roman "},
        {"PX1", "PX1[10]", "393.70"},
        {"DEBLJINA", "", "0.00"},
        {"AT  ", "AT[5]", "5"},
    };
    // The key and descriptor are streamed so that a failure names its case.
    for (const auto& c : cases) {
        EXPECT_EQ(OPISZAHTJEVA(c.key, c.descriptor), c.value) << c.key << " in " << c.descriptor;
    }
}

TEST(AttributeDescriptor, SplitFillsTheElementsFromTheFirst) {
    // Elements stay at their own positions, so an empty piece between two commas leaves element 2
    // empty.
    QXEXPLODE("10,20,,8", ",");
    EXPECT_EQ(GLO_EXPLODE[0].clipped(), "10");
    EXPECT_EQ(GLO_EXPLODE[1].clipped(), "20");
    EXPECT_EQ(GLO_EXPLODE[2].clipped(), "");
    EXPECT_EQ(GLO_EXPLODE[3].clipped(), "8");
    // Element 1 held "20" from the previous split and is now empty. Elements past the last piece
    // are therefore cleared, not left over.
    QXEXPLODE("10", ", ");
    EXPECT_EQ(GLO_EXPLODE[0].clipped(), "10");
    EXPECT_EQ(GLO_EXPLODE[1].clipped(), "");
    QXEXPLODE("", ",");
    EXPECT_EQ(GLO_EXPLODE[0].clipped(), "");
}

// Only the ID is set, so every descriptor is empty and the designed places and defaults apply.
KordinatedopisnicaRecord emptySet() {
    KordinatedopisnicaRecord set{};
    set.ID = 1;
    return set;
}

// The record fields hold CP1250, so each UTF-8 literal is converted. Days 2 to 4 stay empty.
DopisniceRecord postcard(int number, const char* nameUtf8, const char* addressUtf8,
                         const char* placeUtf8) {
    DopisniceRecord row{};
    row.IDP = number;
    row.PREZIMEIME = rt::utf8ToCp1250(nameUtf8);
    row.ADRESA = rt::utf8ToCp1250(addressUtf8);
    row.MJESTO = rt::utf8ToCp1250(placeUtf8);
    row.MJESTOODRZAVANJA = rt::utf8ToCp1250("Dom zdravlja Čakovec");
    row.DATUM1 = rt::utf8ToCp1250("02. svibanj 2022. ponedjeljak");
    row.VRIJEME1 = "08:00 - 12:00";
    row.NAPOMENA = rt::utf8ToCp1250("Ponesite osobnu iskaznicu");
    return row;
}

// The counter drops only on matching items, so occurrence 0 is the first match. Asking past the
// last match throws, which gtest records as a failure.
const rr::DrawnItem& itemOf(const rr::Page& page, const std::string& control, int occurrence = 0) {
    for (const auto& drawn : page.items) {
        if (drawn.control == control && occurrence-- == 0) {
            return drawn;
        }
    }
    throw std::runtime_error("no item " + control);
}

TEST(PostcardReport, ReportTemplatePlacesTheBandAndSetsTheReportFont) {
    KordinatedopisnicaRecord set = emptySet();
    set.REPORT = " LEFT [1]   AT[1,1,200,80]  TYPEFACE[Times New Roman] FONTSIZE[10] FONTCOLOR[] "
                 "FONTSTYLE[700]  COLOR[]";
    // An empty FONTCOLOR gives black, and an empty COLOR leaves the report without a background.
    rr::Report report(correspondence::postcardLayout({}));
    correspondence::applyReportDescriptor(report, set);
    // 1 mm, 1 mm, 200 mm and 80 mm, each times 39.37.
    EXPECT_EQ(report.band("detail").rect, (rr::Rect{39, 39, 7874, 3150}));
    EXPECT_EQ(report.layout().font.face, "Times New Roman");
    EXPECT_EQ(report.layout().font.size, 10);
    EXPECT_EQ(report.layout().font.style.weight, 700);
    EXPECT_EQ(report.layout().font.color, rr::black);
    EXPECT_FALSE(report.layout().background);
}

TEST(PostcardReport, BandKeepsItsPlaceForFractionsBelowOneAndShiftsWholeMillimetres) {
    KordinatedopisnicaRecord set = emptySet();
    set.REPORT = "AT[0.9,20,100,50] FONTSTYLE[700] COLOR[255]";
    // 250 units with two decimals is a Y offset of 2.50 mm, added to the descriptor's Y only.
    set.YPOMAK = rt::Decimal::fromUnits(250, 2);
    rr::Report report(correspondence::postcardLayout({}));
    correspondence::applyReportDescriptor(report, set);
    // X stays, Y (20 + 2.5) x 39.37, 100 and 50 mm.
    EXPECT_EQ(report.band("detail").rect, (rr::Rect{0, 886, 3937, 1969}));
    EXPECT_EQ(report.layout().font.style.weight, 700);
    // Without TYPEFACE and FONTSIZE the report font falls back to Arial CE 9. COLOR[255] becomes
    // the background through the colour number.
    EXPECT_EQ(report.layout().font.face, "Arial CE");
    EXPECT_EQ(report.layout().font.size, 9);
    EXPECT_EQ(report.layout().background, rr::Color::fromColorNumber(255));
}

TEST(PostcardReport, EmptyDescriptorsKeepTheDesignedPlacesWithArialCe9) {
    const KordinatedopisnicaRecord set = emptySet();
    rr::Report report(
        correspondence::postcardLayout({PostcardSide::Address, PostcardPage::Vertical}));
    // With empty descriptors the name keeps the vertical address layout: its designed rectangle
    // with height 0, turned 900, and transparent.
    correspondence::applyFieldDescriptors(report, PostcardSide::Address, set);
    const rr::Control& name = report.control("PrezimeIme");
    EXPECT_EQ(name.rect, (rr::Rect{531, 323, 375, 0}));
    EXPECT_EQ(name.angle, 900);
    EXPECT_TRUE(name.transparent);
    ASSERT_TRUE(name.font);
    EXPECT_EQ(name.font->face, "Arial CE");
    EXPECT_EQ(name.font->size, 9);
    EXPECT_EQ(name.font->color, rr::black);
    EXPECT_EQ(name.font->style.weight, 400);
    EXPECT_EQ(report.control("Mjesto").rect, (rr::Rect{2333, 1594, 375, 0}));
}

TEST(PostcardReport, FieldDescriptorBecomesThePositionSizeAndFontOnThePage) {
    KordinatedopisnicaRecord set = emptySet();
    // The 2.50 mm X offset is added only where AT gives a non-zero X. The address, at X 0, stays
    // at the designed 240, not 240 + 98.
    set.XPOMAK = rt::Decimal::fromUnits(250, 2);
    set.PREZIMEIME = "AT[10,20,50,5] TYPEFACE[Times New Roman] FONTSIZE[12] FONTCOL[255] "
                     "FONTSTYLE[700]";
    // Alignment comes from the presence of RIGHT or CENTER; their value 0 does not matter.
    set.ADRESA = "AT[0,30,60,5] RIGHT[0]";
    set.MJESTO = "AT[10,40,60] CENTER[0]";
    const std::vector<DopisniceRecord> rows = {
        postcard(1, "Čavlović Ćiril", "Žitna 5", "40000 Čakovec")};
    // Default options, one row, 300 dots per inch. Item rectangles still come out in thousandths
    // of an inch.
    const auto pages = correspondence::renderPostcards({}, set, rows, 300);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    const rr::DrawnItem& name = itemOf(pages->front(), "PrezimeIme");
    EXPECT_EQ(name.textUtf8, "Čavlović Ćiril");
    // (10 + 2.5) x 39.37, 20 x 39.37, 50 x 39.37, 5 x 39.37.
    EXPECT_EQ(name.rect, (rr::Rect{492, 787, 1969, 197}));
    EXPECT_EQ(name.fontFace, "Times New Roman");
    EXPECT_EQ(name.fontSize, 12);
    EXPECT_EQ(name.color, rr::Color::fromColorNumber(255));
    EXPECT_EQ(name.fontStyle.weight, 700);
    EXPECT_TRUE(name.transparent);
    const rr::DrawnItem& address = itemOf(pages->front(), "Adresa");
    // X 0 keeps the designed 240; Y 30 x 39.37; width 60 x 39.37, right-aligned.
    EXPECT_EQ(address.rect.x, 240);
    EXPECT_EQ(address.rect.y, 1181);
    EXPECT_EQ(address.rect.width, 2362);
    EXPECT_EQ(address.align, rr::Align::Right);
    EXPECT_EQ(address.fontFace, "Arial CE");
    EXPECT_EQ(address.fontSize, 9);
    const rr::DrawnItem& place = itemOf(pages->front(), "Mjesto");
    // (10 + 2.5) x 39.37 across, 40 x 39.37 down; no height: a line of its font.
    EXPECT_EQ(place.rect.x, 492);
    EXPECT_EQ(place.rect.y, 1575);
    EXPECT_EQ(place.align, rr::Align::Center);
    EXPECT_GT(place.rect.height, 0);
}

TEST(PostcardReport, SecondSideVerticalTurnsEveryTextOfTheTenFields) {
    KordinatedopisnicaRecord set = emptySet();
    // 30, 5, 8 and 60 mm become 1181, 197, 315 and 2362 thousandths: 196.85 rounds to 197 and
    // 314.96 to 315.
    set.DATUM1 = "AT[30,5,8,60]";
    const auto pages =
        correspondence::renderPostcards({PostcardSide::Second, PostcardPage::Vertical}, set,
                                        {postcard(1, "Kovač Ana", "Ilica 1", "10000 Zagreb")}, 300);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_EQ(correspondence::postcardFields(PostcardSide::Second).size(), 10u);
    const rr::DrawnItem& day = itemOf(pages->front(), "Datum1");
    EXPECT_EQ(day.textUtf8, "02. svibanj 2022. ponedjeljak");
    EXPECT_EQ(day.angle, 900);
    EXPECT_EQ(day.rect, (rr::Rect{1181, 197, 315, 2362}));
    // Napomena has no descriptor, yet on this side it is still turned and keeps its designed X of
    // 4938.
    EXPECT_EQ(itemOf(pages->front(), "Napomena").rect.x, 4938);
    EXPECT_EQ(itemOf(pages->front(), "Napomena").angle, 900);
}

TEST(PostcardReport, TallBandsPutEachPostcardOnAPageOfItsOwn) {
    KordinatedopisnicaRecord set = emptySet();
    // A band 100 mm high (3937 thousandths) leaves no room for a second postcard, so three rows
    // give three pages.
    set.REPORT = "AT[1,1,200,100]";
    const std::vector<DopisniceRecord> rows = {postcard(1, "Prvi", "A", "B"),
                                               postcard(2, "Drugi", "A", "B"),
                                               postcard(3, "Treći", "A", "B")};
    const auto pages = correspondence::renderPostcards({}, set, rows, 300);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 3u);
    EXPECT_EQ(itemOf((*pages)[2], "PrezimeIme").textUtf8, "Treći");
    // On every page the band starts at the top of the area, its offset 1 mm down.
    EXPECT_EQ(itemOf((*pages)[1], "PrezimeIme").rect.y, 39 + 281);
}

TEST(PostcardReport, CancelGivesNoPagesAndNoRowsGiveNone) {
    const KordinatedopisnicaRecord set = emptySet();
    // With no rows the result holds an empty page list, not nothing.
    EXPECT_TRUE(correspondence::renderPostcards({}, set, {}, 300)->empty());
    const auto cancelled = correspondence::renderPostcards(
        {}, set, {postcard(1, "A", "B", "C"), postcard(2, "D", "E", "F")}, 300,
        [](std::size_t done) { return done < 1; });
    EXPECT_FALSE(cancelled);
}

TEST(PostcardReport, PdfHoldsTheCroatianNamesAndAddresses) {
    KordinatedopisnicaRecord set = emptySet();
    set.REPORT = "AT[1,1,200,140]";
    const std::vector<DopisniceRecord> rows = {
        postcard(1, "Čavlović Ćiril", "Žitna 5", "40000 Čakovec"),
        postcard(2, "Šimić Đurđa", "Ulica Đure Šporera 12", "51000 Rijeka")};
    // The default dots per inch are used. Each 140 mm band takes a page of its own, so two rows
    // give two pages.
    const auto pages = correspondence::renderPostcards({}, set, rows);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("dopisnice.pdf").toStdString();
    // The PDF goes to a temporary directory that is removed with `dir`. pdftotext must be on the
    // PATH for the text to be read back.
    ASSERT_TRUE(rr::printPages(*pages, rr::printerNamed("Pdf Printer", pdf)));
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(reader.waitForFinished(-1));
    // pdftotext writes to standard output because of "-", and separates pages with form feeds, so
    // each element holds one page's text.
    const QStringList pageTexts = QString::fromUtf8(reader.readAllStandardOutput()).split('\f');
    ASSERT_GE(pageTexts.size(), 2);
    for (const char* expected : {"Čavlović Ćiril", "Žitna 5", "40000 Čakovec"}) {
        EXPECT_TRUE(pageTexts[0].contains(QString::fromUtf8(expected))) << expected;
        // The first postcard's texts must not leak onto the second page.
        EXPECT_FALSE(pageTexts[1].contains(QString::fromUtf8(expected))) << expected;
    }
    for (const char* expected : {"Šimić Đurđa", "Ulica Đure Šporera 12", "51000 Rijeka"}) {
        EXPECT_TRUE(pageTexts[1].contains(QString::fromUtf8(expected))) << expected;
    }
}

} // namespace
