// REPORTPREVIEW on the headless backend: views, paging, zoom, the choice of pages to print,
// printing to a PDF printer and the archive of pages.

#include "preview_fixture.h"
#include "runtime/report/printer.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/picture_store.h"

#include <QImage>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

using namespace preview_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Control ids: 102 is the zoomed page and 204 the first thumbnail. The fixture's thumbnails()
// reads ids 203+k for k from 1 to 100, that is 204 to 303.
constexpr int zoomedPage = 102;
constexpr int firstThumbnail = 204;

TEST_F(PreviewTest, TwoPagesZoomJumpAndPrintARangeToPdf) {
    const auto pdf = folder.path() / "raspon.pdf";
    // The current printer is kept outside any one test. The old choice is saved here and put back
    // once the preview has returned.
    const rt::report::PrinterChoice before = rt::report::currentPrinter();
    rt::report::setCurrentPrinter(rt::report::printerNamed("Pdf Printer", pdf));
    // With print set, the thread runs previewAndPrint, so confirming a range prints to raspon.pdf
    // as well as returning.
    start(2, true);

    // It opens with one thumbnail of the first page.
    EXPECT_EQ(status(2), "Stranica 1 do 2");
    EXPECT_EQ(status(3), "Bez zumiranja");
    EXPECT_THAT(thumbnails(), ElementsAre(1));
    EXPECT_FALSE(exists(zoomedPage));
    // On the first page only moving forward is possible.
    EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, "?PREVIOUS")));
    EXPECT_TRUE(ui->isEnabled(preview_, control(preview_, "?NEXT")));

    // 100 per cent: the page at its natural size, with both scroll bars.
    press("&100 Posto");
    EXPECT_EQ(status(3), "Zum (100%)");
    EXPECT_EQ(status(2), "Page 1 of 2");
    ASSERT_TRUE(exists(zoomedPage));
    EXPECT_FALSE(exists(firstThumbnail));
    auto zoomed = state(zoomedPage);
    // The image control's size in window units. The stored picture itself is checked in pixels
    // below.
    EXPECT_EQ(zoomed.properties.at("PictureWidth"), "529"); // A4 in window units
    EXPECT_EQ(zoomed.properties.at("PictureHeight"), "691");
    EXPECT_EQ(zoomed.properties.at("HScroll"), "1");
    EXPECT_TRUE(state(control(preview_, "?ZOOM100")).checked);
    EXPECT_FALSE(state(control(preview_, "?ZOOMNOZOOM")).checked);
    // The image property names an entry in the picture store, whose bytes are decoded here as PNG.
    ASSERT_TRUE(rt::ui::isStoredPictureName(zoomed.image));
    const auto bytes = rt::ui::storedPicture(zoomed.image);
    ASSERT_NE(bytes, nullptr);
    const QImage shown = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                                          static_cast<int>(bytes->size()), "PNG");
    EXPECT_EQ(shown.width(), 794); // A4 at 96 dots per inch
    EXPECT_EQ(pageShownBy(zoomedPage), 1);

    // The jump window goes to page 2.
    press("&Skok na stranicu");
    const WindowId jump = window("Jump to a Report Page");
    // The jump window's field starts at the current page.
    EXPECT_EQ(shownIn(jump, "?JUMPPAGE"), "1");
    type("?JUMPPAGE", "2", jump);
    press("OK", jump);
    EXPECT_EQ(status(2), "Page 2 of 2");
    EXPECT_EQ(pageShownBy(zoomedPage), 2);
    EXPECT_TRUE(ui->isEnabled(preview_, control(preview_, "?PREVIOUS")));
    // On the last page the state is reversed: PREVIOUS is enabled and NEXT disabled.
    EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, "?NEXT")));

    // The range 2 to 2 prints only the second page.
    press("Ispis od /do ");
    const WindowId range = window("Odaberi ispis od stranice do..");
    type("?R:ODSTRANICE", "2", range);
    type("?R:DOSTRANICE", "2", range);
    // Confirming the range ends REPORTPREVIEW, so outcome() below can return.
    press("Potvrda", range);

    const Outcome result = outcome();
    // Restored only after outcome(), because the printing happens on the preview's thread before
    // it returns.
    rt::report::setCurrentPrinter(before);
    EXPECT_EQ(result.response, 1);
    // Pages outside the range 2 to 2 are deleted from the queue, so the queue holds only page 2
    // when the thread reads it.
    EXPECT_THAT(result.pagesLeft, ElementsAre(2));
    EXPECT_TRUE(result.printed);
    // The PDF's text is taken with pdftotext. The absence of the first page's footer shows that
    // page 1 was not printed.
    const std::string text = pdfText(pdf.string());
    EXPECT_THAT(text, HasSubstr("Stranica 2 od 2"));
    EXPECT_THAT(text, HasSubstr("Ivo Babić"));
    EXPECT_THAT(text, Not(HasSubstr("Stranica 1 od 2")));
}

TEST_F(PreviewTest, OnePageDisablesTheSpinBoxesAndTheViewMenu) {
    start(1);
    EXPECT_EQ(status(2), "Stranica 1 do 1");
    for (const char* spin : {"?CURRENTPAGE", "?PAGESACROSS", "?PAGESDOWN"}) {
        EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, spin))) << spin;
    }
    EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, "?NEXT")));
    press("Odustajanje");
    // Closing without printing answers 2, whereas a print answers 1.
    EXPECT_EQ(outcome().response, 2);
}

TEST_F(PreviewTest, TwelvePagesInAGridOfTwoByTwoPageByFour) {
    start(12);
    type("?PAGESACROSS", "2");
    type("?PAGESDOWN", "2");
    EXPECT_THAT(thumbnails(), ElementsAre(1, 2, 3, 4));
    // With a 2 by 2 grid each screen shows four pages, and the status gives their range.
    EXPECT_EQ(status(2), "Stranica 1-4 do 12");

    press(rt::cp1250ToUtf8(cp("&Sljedeća stranica")));
    EXPECT_THAT(thumbnails(), ElementsAre(5, 6, 7, 8));
    idle();
    // keyToFocus does not wait for the preview itself, so idle() is called just before it.
    ui->keyToFocus(preview_, rt::ui::key::pgDn); // PgDn pages as "next" does
    EXPECT_THAT(thumbnails(), ElementsAre(9, 10, 11, 12));
    EXPECT_EQ(status(2), "Stranica 9-12 do 12");
    EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, "?NEXT")));

    // Previous from page 3 with four thumbnails goes to page 1.
    type("?CURRENTPAGE", "3");
    EXPECT_THAT(thumbnails(), ElementsAre(3, 4, 5, 6));
    press("&Predhodna stranica");
    EXPECT_THAT(thumbnails(), ElementsAre(1, 2, 3, 4));
    EXPECT_FALSE(ui->isEnabled(preview_, control(preview_, "?PREVIOUS")));
    // Leaving with "I&zlaz" also answers 2 and keeps all twelve pages in the queue.
    press("I&zlaz");
    const Outcome result = outcome();
    EXPECT_EQ(result.response, 2);
    EXPECT_EQ(result.pagesLeft.size(), 12u);
}

TEST_F(PreviewTest, TheLastPageInAGridOfThreeByThreeHidesEightThumbnails) {
    start(10);
    // The grid is set here through the change-display window rather than the spin boxes.
    press("&Promjena pogleda");
    const WindowId grid = window("Change the Report Display");
    type("?INPUT:PAGESACROSS", "3", grid);
    type("?INPUT:PAGESDOWN", "3", grid);
    press("OK", grid);
    EXPECT_THAT(thumbnails(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    type("?CURRENTPAGE", "10");
    // Ten pages in a 3 by 3 grid: page 10 starts a screen of its own with one thumbnail.
    EXPECT_THAT(thumbnails(), ElementsAre(10));
    EXPECT_EQ(status(2), "Stranice 10 od 10");
    int hidden = 0;
    // k from 2 to 9 covers ids 205 to 212, the eight unused cells.
    for (int k = 2; k <= 9; ++k) {
        hidden += ui->isVisible(preview_, firstThumbnail + k - 1) ? 0 : 1;
    }
    EXPECT_EQ(hidden, 8);
    press("Odustajanje");
    outcome();
}

TEST_F(PreviewTest, ATypedPageBeyondTheReportIsSetToTheBoundItPassed) {
    start(12);
    // 15 is past the last page and is set to 12. Below, 0 is set to 1.
    type("?CURRENTPAGE", "15");
    EXPECT_EQ(shownIn(preview_, "?CURRENTPAGE"), "12");
    EXPECT_EQ(status(2), "Stranica 12 do 12");
    type("?CURRENTPAGE", "0");
    EXPECT_EQ(shownIn(preview_, "?CURRENTPAGE"), "1");
    EXPECT_EQ(status(2), "Stranica 1 do 12");
    press("Odustajanje");
    outcome();
}

TEST_F(PreviewTest, TheZoomPopupChecksTheCurrentZoomAndSetsTheChosenOne) {
    start(3);
    press("&75 Posto");
    // The zoom button opens a popup, which the headless backend records as a request waiting for
    // an answer.
    press("Zum ");
    idle();
    const auto requests = ui->requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto* menu = std::get_if<rt::ui::PopupSpec>(&requests.front().spec);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> checked;
    for (const auto& item : menu->items) {
        if (item.checked) {
            checked.push_back(item.text);
        }
    }
    EXPECT_THAT(checked, ElementsAre("75%"));
    // Seven zoom choices plus a separator make eight items.
    EXPECT_EQ(menu->items.size(), 8u); // with the separator after "Bez zumiranja"
    ui->choosePopup(cp("Širina stranice"));
    EXPECT_EQ(status(3), "Zum (širina stranice)");
    // At page width the page fits the window across, so no horizontal scroll bar is needed, unlike
    // at 100%.
    EXPECT_EQ(state(zoomedPage).properties.at("HScroll"), "0");
    EXPECT_TRUE(state(control(preview_, "?ZOOMPAGEWIDTH")).checked);
    EXPECT_FALSE(state(control(preview_, "?ZOOM75")).checked);

    // Dismissing the popup changes nothing; "Bez zumiranja" returns to the thumbnails.
    press("Zum ");
    idle();
    // Dismissing leaves the page-width zoom in place, as the next check shows.
    ui->dismissPopup();
    EXPECT_EQ(status(3), "Zum (širina stranice)");
    press("Nema  &Zumiranja");
    EXPECT_EQ(status(3), "Bez zumiranja");
    EXPECT_FALSE(exists(zoomedPage));
    EXPECT_THAT(thumbnails(), ElementsAre(1));
    press("Odustajanje");
    outcome();
}

TEST_F(PreviewTest, AClickOnAThumbnailZoomsItsPageAndAClickOnThePageReturns) {
    start(12);
    type("?PAGESACROSS", "2");
    type("?PAGESDOWN", "2");
    type("?CURRENTPAGE", "5");
    EXPECT_THAT(thumbnails(), ElementsAre(5, 6, 7, 8));
    idle();
    // firstThumbnail + 2 is the third cell. Showing pages 5 to 8, it holds page 7.
    ui->key(preview_, firstThumbnail + 2, rt::ui::key::mouseLeft); // the third thumbnail
    EXPECT_EQ(status(3), "Zum (širina stranice)");
    EXPECT_EQ(status(2), "Page 7 of 12");
    EXPECT_EQ(pageShownBy(zoomedPage), 7);
    // At page width the page is as wide as the window.
    EXPECT_EQ(state(zoomedPage).properties.at("PictureWidth"), "420");

    idle();
    ui->key(preview_, zoomedPage, rt::ui::key::mouseLeft);
    EXPECT_EQ(status(3), "Bez zumiranja");
    // Going back from the zoomed page starts the grid at that page: 7 to 10.
    EXPECT_THAT(thumbnails(), ElementsAre(7, 8, 9, 10));
    press("Odustajanje");
    outcome();
}

TEST_F(PreviewTest, PrintingTheCurrentPageLeavesOnlyThatPage) {
    start(8);
    type("?CURRENTPAGE", "5");
    // Printing the current page leaves only page 5 in the queue.
    press("Ispis  stranice");
    const Outcome result = outcome();
    EXPECT_EQ(result.response, 1);
    EXPECT_THAT(result.pagesLeft, ElementsAre(5));
}

TEST_F(PreviewTest, PrintingAllLeavesEveryPage) {
    start(3);
    press("&Ispis cijelog raporta");
    const Outcome result = outcome();
    EXPECT_EQ(result.response, 1);
    EXPECT_THAT(result.pagesLeft, ElementsAre(1, 2, 3));
}

TEST_F(PreviewTest, TheArchiveKeepsThePageOfTheFirstThumbnailInAFileOfItsOwn) {
    start(3);
    type("?CURRENTPAGE", "2");
    press("&Sprema raport u ARHIVU ");
    press("I&zlaz");
    const Outcome first = outcome();
    EXPECT_EQ(first.archivedRecords, 1);
    const QImage picture =
        QImage::fromData(reinterpret_cast<const uchar*>(first.firstArchivedPicture.data()),
                         static_cast<int>(first.firstArchivedPicture.size()), "PNG");
    // The archive keeps the first thumbnail's page, page 2 here, as a PNG rendered at 1240 pixels
    // across.
    EXPECT_EQ(picture.width(), 1240); // A4 at 150 dots per inch
    EXPECT_THAT(first.archiveName, ::testing::StartsWith("SOMEFILE_"));

    // A second preview makes a new archive and leaves the first one as it was; as nothing
    // is kept in it, its file goes when the preview closes.
    start(2);
    press("Odustajanje");
    const Outcome second = outcome();
    EXPECT_NE(second.archiveName, first.archiveName);
    // -1 is Outcome's default: the archive file was no longer open when REPORTPREVIEW returned.
    EXPECT_EQ(second.archivedRecords, -1); // closed
    EXPECT_TRUE(std::filesystem::exists(folder.path() / (first.archiveName + ".db")));
    // The second archive's file is gone because nothing was kept in it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / (second.archiveName + ".db")));
}

TEST_F(PreviewTest, PicturesOfAPreviewAreReleasedWhenItCloses) {
    const std::size_t before = rt::ui::storedPictureCount();
    start(4);
    // The 200% zoom adds at least a stored picture. Closing must release every picture the preview
    // made, bringing the count back to what it was before.
    press("&200 Posto");
    press("Odustajanje");
    outcome();
    EXPECT_EQ(rt::ui::storedPictureCount(), before);
}

TEST_F(PreviewTest, ThumbnailsKeepThePageProportionsAndFollowTheWindowSize) {
    start(2);
    type("?PAGESACROSS", "2");
    EXPECT_THAT(thumbnails(), ElementsAre(1, 2));
    // 420 x 320 units less the row of buttons: two columns of 207, cut to the page's shape.
    EXPECT_EQ(state(firstThumbnail).rect, (rt::ui::Rect{1, 1, 207, 270}));
    EXPECT_EQ(state(firstThumbnail + 1).rect, (rt::ui::Rect{211, 1, 207, 270}));
    // Control 104 sits 100 ids below its thumbnail and frames it with the same rectangle.
    EXPECT_EQ(state(firstThumbnail - 100).rect, state(firstThumbnail).rect); // its frame

    idle();
    ui->resize(preview_, {0, 0, 500, 250});
    // In the lower 500 by 250 window the height bounds the thumbnails: 230 × 0.766 ≈ 176 wide.
    EXPECT_EQ(state(firstThumbnail).rect, (rt::ui::Rect{1, 1, 176, 230}));
    EXPECT_EQ(state(firstThumbnail + 1).rect, (rt::ui::Rect{180, 1, 176, 230}));
    press("Odustajanje");
    outcome();
}

TEST_F(PreviewTest, PrinterSetupChoosesAPdfPrinterWhoseFileIsAskedForWhenPrinting) {
    const rt::report::PrinterChoice before = rt::report::currentPrinter();
    start(2, true);
    press("&Podesavanje printera");
    idle();
    // The PDF printer is chosen without a file, so pressing "Ispis" asks for one, and answerFile
    // supplies it.
    ui->answerPrinter(cp("Pdf Printer"));
    idle();
    EXPECT_TRUE(rt::report::currentPrinter().pdf);
    press("Ispis");
    idle();
    const auto pdf = folder.path() / "sve.pdf";
    ui->answerFile(pdf.string());
    const Outcome result = outcome();
    rt::report::setCurrentPrinter(before);
    EXPECT_TRUE(result.printed);
    const std::string text = pdfText(pdf.string());
    EXPECT_THAT(text, HasSubstr("Stranica 1 od 2"));
    EXPECT_THAT(text, HasSubstr("Stranica 2 od 2"));
}

struct RangeCase {
    int pages;
    int from;
    int to;
    std::vector<int> left;
};

TEST(PreviewRange, DeletesTheEntriesOutsideTheRange) {
    const std::vector<RangeCase> cases{
        {8, 3, 5, {3, 4, 5}},    {8, 0, 0, {1}},
        {8, 6, 20, {6, 7, 8}},   {8, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, 8, 8, {8}},          {8, 10, 12, {}},
        {8, 5, 3, {5, 6, 7, 8}}, // a last page before the first deletes nothing after
        {1, 1, 1, {1}},
    };
    for (const RangeCase& c : cases) {
        // The case is streamed with any failure, so it shows which range went wrong.
        EXPECT_EQ(services::pagesLeftByRange(c.pages, c.from, c.to), c.left)
            << c.from << " to " << c.to << " of " << c.pages;
    }
}

} // namespace
