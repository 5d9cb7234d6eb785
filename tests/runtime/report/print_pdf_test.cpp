// Printing rendered pages to a PDF printer, read back with pdftotext and pdfinfo.

#include "report_test_support.h"
#include "runtime/report/printer.h"
#include "runtime/report/report.h"
#include "sample_reports.h"
#include "tests/support/cp.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace report_test;
using ::testing::HasSubstr;
using ::testing::Not;

class PrintPdfTest : public ::testing::Test {
protected:
    // Paths inside a temporary folder that QTemporaryDir removes along with the fixture, so each
    // test writes its own files.
    std::filesystem::path file(const std::string& name) const {
        return std::filesystem::path(folder_.path().toStdString()) / name;
    }

    // Renders the town list at 600 dots per inch; the tests rely on it filling exactly two pages.
    static std::vector<Page> townListPages() {
        Report report(townListLayout(), RenderOptions{600});
        printTownList(report, townDonations());
        return report.takePages();
    }

private:
    QTemporaryDir folder_;
};

TEST_F(PrintPdfTest, AllPagesWithCroatianLettersReadBack) {
    // Croatian letters appear in the file name as well as in the text.
    const auto pdf = file("Popis ČĆŽŠĐ.pdf");
    const auto pages = townListPages();
    const PrintResult result = printPages(pages, printerNamed("Pdf Printer", pdf));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.pagesPrinted, 2);

    const std::string text = pdfText(pdf);
    for (const char* expected :
         {"Popis darivanja", "Čakovec", "Đakovo", "Čop Ana", "Ćurić Ivo", "Žagar Šime",
          "Šarić Đuro", "Ukupno mjesto:", "12.50", "7.25", "Sveukupno:", "19.75"}) {
        EXPECT_THAT(text, HasSubstr(expected));
    }
    EXPECT_EQ(count(text, "Stranica:"), 2);
    EXPECT_EQ(count(text, "\f"), 2); // pdftotext ends every page with a form feed

    const std::string info = pdfInfo(pdf);
    EXPECT_THAT(info, HasSubstr("Pages:           2"));
    // A4 portrait in points, width first.
    EXPECT_THAT(info, HasSubstr("595 x 842 pts (A4)"));
}

TEST_F(PrintPdfTest, OnePageOrARangePrintsOnlyThosePages) {
    const auto pages = townListPages();
    const auto second = file("second.pdf");
    // Page 2 alone: it holds the grand total, and a name from page 1 is absent.
    ASSERT_TRUE(printPages(pages, PageRange::single(2), printerNamed("PDFCreator", second)));
    const std::string text = pdfText(second);
    EXPECT_THAT(text, HasSubstr("19.75"));
    EXPECT_THAT(text, Not(HasSubstr("Čop Ana")));
    EXPECT_THAT(pdfInfo(second), HasSubstr("Pages:           1"));

    // A range reaching past the report prints to its end.
    const auto rest = file("rest.pdf");
    // pagesPrinted counts only pages that exist, 2 of the 1 to 99 asked for.
    const PrintResult result = printPages(pages, PageRange{1, 99}, printerNamed("PDF", rest));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.pagesPrinted, 2);
}

TEST_F(PrintPdfTest, TheCurrentPrinterPrintsFromAProcedureThread) {
    const PrinterChoice before = currentPrinter();
    const auto pdf = file("thread.pdf");
    // The current printer is one for the whole process. It is set here, read on the new thread,
    // and restored afterwards so other tests see the old one.
    setCurrentPrinter(printerNamed("Pdf Printer", pdf));
    PrintResult result;
    std::thread([&] {
        // Built without RenderOptions, so the report takes its resolution from the current
        // printer.
        Report report(townListLayout());
        printTownList(report, townDonations());
        result = printToCurrentPrinter(report.pages(), PageRange::single(1));
    }).join();
    setCurrentPrinter(before);
    ASSERT_TRUE(result) << result.error;
    EXPECT_THAT(pdfText(pdf), HasSubstr("Šarić Đuro"));
    EXPECT_THAT(pdfInfo(pdf), HasSubstr("Pages:           1"));
}

TEST_F(PrintPdfTest, TurnedTextAndTheSheetsOrientationReachThePdf) {
    Layout layout;
    layout.paper = Paper::a4(Orientation::Landscape);
    Control turned = stringControl("turned", {531, 323, 375, 4188}, cp("Žiro Đurđević"));
    // Turned and transparent; the check is only that its text still reaches the PDF.
    turned.angle = 900;
    turned.transparent = true;
    layout.bands.push_back(
        detailBand("card", 0, {turned, stringControl("flat", {2000, 323, 0, 0}, cp("Čazma"))}));
    Report report(layout, RenderOptions{300});
    report.open();
    report.print("card");
    report.close();

    const auto pdf = file("card.pdf");
    ASSERT_TRUE(printPages(report.pages(), printerNamed("Microsoft Print to PDF", pdf)));
    const std::string text = pdfText(pdf);
    EXPECT_THAT(text, HasSubstr("Žiro Đurđević"));
    EXPECT_THAT(text, HasSubstr("Čazma"));
    // Landscape swaps the A4 sides: 842 wide and 595 high.
    EXPECT_THAT(pdfInfo(pdf), HasSubstr("842 x 595 pts (A4)"));
}

TEST_F(PrintPdfTest, CustomPaperKeepsItsSize) {
    Layout layout;
    layout.paper = Paper::customMm(200, 100);
    layout.bands.push_back(detailBand("card", 0, {stringControl("text", {500, 500, 0, 0}, "x")}));
    Report report(layout, RenderOptions{300});
    report.open();
    report.print("card");
    report.close();
    const auto pdf = file("custom.pdf");
    ASSERT_TRUE(printPages(report.pages(), printerNamed("PDF", pdf)));
    // Millimetres convert to points at 72 per inch: 200 / 25.4 × 72 ≈ 566.9 rounds to 567, and 100
    // mm ≈ 283.46 gives 283.
    EXPECT_THAT(pdfInfo(pdf), HasSubstr("567 x 283 pts"));
}

TEST_F(PrintPdfTest, PrintingWithoutPagesPrinterOrFileFails) {
    const auto pages = townListPages();
    const auto pdf = file("never.pdf");
    struct Case {
        std::span<const Page> pages;
        PageRange range;
        PrinterChoice printer;
        const char* error;
    };
    // The cases in order are no pages, a range past the last of two pages, a reversed range, a PDF
    // printer without a file, no printer chosen, and a file in a folder that does not exist.
    const std::vector<Case> cases{
        {{}, PageRange::all(), printerNamed("PDF", pdf), "Nema stranice za ispis"},
        {pages, PageRange{3, 4}, printerNamed("PDF", pdf), "Nema stranice za ispis"},
        {pages, PageRange{2, 1}, printerNamed("PDF", pdf), "Nema stranice za ispis"},
        {pages, PageRange::all(), printerNamed("PDF"), "PDF pisač nema datoteku u koju bi pisao"},
        {pages, PageRange::all(), PrinterChoice{}, "Pisač nije odabran"},
        {pages, PageRange::all(), printerNamed("PDF", file("no folder") / "x.pdf"),
         "Ne mogu zapisati PDF datoteku"},
    };
    for (const Case& c : cases) {
        const PrintResult result = printPages(c.pages, c.range, c.printer);
        EXPECT_FALSE(result);
        EXPECT_THAT(result.error, HasSubstr(c.error));
        EXPECT_EQ(result.pagesPrinted, 0);
    }
    // No failing case wrote the file.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The printer dialog answers the file typed for printing into a file: the pages go there.
TEST_F(PrintPdfTest, AFileNameFromThePrinterDialogIsWhereThePagesGo) {
    const auto pdf = file("odabrana datoteka.pdf");
    // A name that is a path makes a PDF choice whose file is that path.
    const PrinterChoice chosen = printerNamed(pdf.string());
    EXPECT_TRUE(chosen.pdf);
    EXPECT_EQ(chosen.pdfFile, pdf);
    const PrintResult result = printPages(townListPages(), PageRange::all(), chosen);
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST(PrinterChoiceTest, PdfPrintersAreKnownByTheirName) {
    // Matching ignores case, as the lower-case name shows, but spaces between the letters break
    // it.
    for (const char* name : {"Microsoft Print to PDF", "PDFCreator", "Pdf Printer", "cutepdf"}) {
        EXPECT_TRUE(isPdfPrinterName(name)) << name;
    }
    for (const char* name : {"HP LaserJet 1020", "", "P D F"}) {
        EXPECT_FALSE(isPdfPrinterName(name)) << name;
    }
    const PrinterChoice pdf = printerNamed("PDFCreator", "/tmp/a.pdf");
    EXPECT_TRUE(pdf.pdf);
    EXPECT_EQ(pdf.pdfFile, "/tmp/a.pdf");
    const PrinterChoice queue = printerNamed("HP LaserJet 1020", "/tmp/a.pdf");
    // A printer that is not a PDF printer drops the file.
    EXPECT_FALSE(queue.pdf);
    EXPECT_TRUE(queue.pdfFile.empty());
}

TEST(PrinterChoiceTest, TheCurrentPrinterIsOneForTheProcess) {
    const PrinterChoice before = currentPrinter();
    const PrinterChoice chosen = printerNamed("PDF", "/tmp/x.pdf");
    setCurrentPrinter(chosen);
    PrinterChoice seenByAnotherThread;
    std::thread([&] { seenByAnotherThread = currentPrinter(); }).join();
    EXPECT_EQ(seenByAnotherThread, chosen);
    // A PDF printer reports 600 dots per inch and A4 paper.
    EXPECT_EQ(printerResolution(chosen), 600);
    EXPECT_EQ(printerPaper(chosen), Paper::a4());
    setCurrentPrinter(before);
}

TEST(PrinterChoiceTest, ReportsRenderAtTheCurrentPrintersResolution) {
    const PrinterChoice before = currentPrinter();
    setCurrentPrinter(printerNamed("PDF", "/tmp/x.pdf"));
    Report report(townListLayout());
    report.open();
    // A report built without RenderOptions renders at the current printer's 600.
    EXPECT_EQ(report.dotsPerInch(), 600);
    report.close();
    setCurrentPrinter(before);
}

} // namespace
