#pragma once

// The printer of the process and printing of rendered pages. There is one current printer
// for the whole program: the printer selection sets it and every print without a printer
// of its own goes to it. A printer is a CUPS queue, or a PDF printer whose pages go into a
// PDF file.

#include "runtime/report/geometry.h"
#include "runtime/report/page.h"

#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::report {

struct PrinterChoice {
    std::string name;              // Windows-1250; a CUPS queue unless `pdf`
    bool pdf = false;              // the pages go into `pdfFile`
    std::filesystem::path pdfFile; // for a PDF printer

    friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

// Whether a printer name stands for PDF output: it holds "PDF" in any case
// ("Microsoft Print to PDF", "PDFCreator", "Pdf Printer").
bool isPdfPrinterName(std::string_view name);

// Whether a printer name is the file that the printer dialog answers when the person prints
// into a file (an absolute path) rather than to a queue.
bool isPrintFileName(std::string_view name);

// The printer of a name: a PDF printer writing the file that a file name names; a PDF
// printer writing `pdfFile` when the name says PDF and no CUPS queue has that name;
// otherwise the CUPS queue of that name.
PrinterChoice printerNamed(std::string name, std::filesystem::path pdfFile = {});

// The names of the CUPS queues (Windows-1250), and the default one ("" when none).
std::vector<std::string> installedPrinters();
std::string defaultPrinterName();

// The current printer; until one is set, the default CUPS queue (a choice with an empty
// name when there is none). Safe from any thread.
PrinterChoice currentPrinter();
void setCurrentPrinter(PrinterChoice printer);

// The resolution that pages are rendered at for a printer: the queue's own, or 600 dots
// per inch for a PDF printer or when no printer is known.
int printerResolution(const PrinterChoice& printer);

// The paper of a printer: the queue's default sheet, or A4 upright.
Paper printerPaper(const PrinterChoice& printer);

// Pages 1-based, first to last inclusive; parts beyond the report are left out.
struct PageRange {
    int first = 1;
    int last = std::numeric_limits<int>::max();

    static PageRange all() { return {}; }
    static PageRange single(int page) { return {page, page}; }
};

struct PrintResult {
    bool ok = false;
    std::string error; // why nothing printed (Croatian, UTF-8, for messages and logs)
    int pagesPrinted = 0;

    explicit operator bool() const noexcept { return ok; }
};

// Prints pages (all of them, or those of `range` counted in the order given) to a printer,
// each on a sheet of its own paper, as one job named `documentName` (Windows-1250).
// Fails without printing when no page is selected, the printer has no name, a PDF printer
// has no file, or the printer or file cannot be opened.
PrintResult printPages(std::span<const Page> pages, const PrinterChoice& printer,
                       std::string_view documentName = "Report");
PrintResult printPages(std::span<const Page> pages, PageRange range, const PrinterChoice& printer,
                       std::string_view documentName = "Report");

// The same to the current printer.
PrintResult printToCurrentPrinter(std::span<const Page> pages, PageRange range = PageRange::all(),
                                  std::string_view documentName = "Report");

} // namespace rt::report
