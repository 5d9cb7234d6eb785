/*
 * Keeps one current printer for the process behind a mutex, queries Qt's printer information for
 * queue names, resolutions and default paper, and prints rendered pages through QPrinter.
 * printPages clamps the page range, then opens either a PDF file or a named queue. It gives the
 * device the first page's resolution and a margin-free layout, then paints each page with
 * paintPage, scaled from the page's dots to the device's, starting a fresh sheet with that page's
 * own layout before every page but the first. Every failure comes back as a PrintResult with a
 * message rather than an exception.
 */
#include "runtime/report/printer.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/qtsupport/qt_text.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <mutex>
#include <optional>

namespace rt::report {

namespace {

constexpr int fallbackResolution = 600;

// Guards both reading the current choice and its first fill, which happens lazily on the first
// read.
std::mutex currentPrinterMutex;
std::optional<PrinterChoice> currentPrinterChoice;

QPageSize::PageSizeId pageSizeId(PaperSize size) {
    switch (size) {
    case PaperSize::A4:
        return QPageSize::A4;
    case PaperSize::A3:
        return QPageSize::A3;
    case PaperSize::A5:
        return QPageSize::A5;
    case PaperSize::Letter:
        return QPageSize::Letter;
    case PaperSize::Custom:
        break;
    }
    // Custom maps to QPageSize::Custom; pageLayoutOf never passes it, since it builds custom
    // sheets from millimetres.
    return QPageSize::Custom;
}

QPageLayout pageLayoutOf(const PageGeometry& geometry) {
    const QMarginsF noMargins(0, 0, 0, 0);
    // Standard sizes are taken by id with the paper's own orientation; sizeMm is not used for
    // them.
    if (geometry.paper.size != PaperSize::Custom) {
        const auto orientation = geometry.paper.orientation == Orientation::Landscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait;
        return {QPageSize(pageSizeId(geometry.paper.size)), orientation, noMargins};
    }
    // A custom sheet wider than high is an upright sheet turned.
    const SizeMm size = geometry.sizeMm;
    const bool wide = size.width > size.height;
    // A 297 by 210 mm sheet becomes an upright 210 by 297 size laid landscape. ExactMatch keeps
    // the exact millimetres instead of snapping to a nearby standard size.
    const QSizeF upright(std::min(size.width, size.height), std::max(size.width, size.height));
    return {QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            wide ? QPageLayout::Landscape : QPageLayout::Portrait, noMargins};
}

PrintResult failure(std::string error) {
    return {false, std::move(error), 0};
}

} // namespace

bool isPrintFileName(std::string_view name) {
    // Any name that starts with '/' counts as a file.
    return name.starts_with('/');
}

bool isPdfPrinterName(std::string_view name) {
    // The name is upper-cased before the search, so "pdf" or "Pdf" match as well.
    return upper(name).find("PDF") != std::string::npos;
}

std::vector<std::string> installedPrinters() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        names.push_back(qtsupport::fromQString(name));
    }
    return names;
}

std::string defaultPrinterName() {
    return qtsupport::fromQString(QPrinterInfo::defaultPrinterName());
}

PrinterChoice printerNamed(std::string name, std::filesystem::path pdfFile) {
    if (isPrintFileName(name)) {
        // The path is the name converted to UTF-8; the choice keeps the name itself in
        // Windows-1250.
        std::filesystem::path file(cp1250ToUtf8(name));
        return {std::move(name), true, std::move(file)};
    }
    // The queue list is fetched only when the name says PDF; a name that says PDF but exactly
    // matches an installed queue stays a queue.
    const bool pdf = isPdfPrinterName(name) && [&] {
        const auto queues = installedPrinters();
        return std::find(queues.begin(), queues.end(), name) == queues.end();
    }();
    // A queue choice drops pdfFile, so two choices of the same queue compare equal.
    return {std::move(name), pdf, pdf ? std::move(pdfFile) : std::filesystem::path{}};
}

PrinterChoice currentPrinter() {
    std::lock_guard lock(currentPrinterMutex);
    // The default queue is read once, at the first call; a later change of default does not change
    // the stored choice.
    if (!currentPrinterChoice) {
        currentPrinterChoice = PrinterChoice{defaultPrinterName(), false, {}};
    }
    return *currentPrinterChoice;
}

void setCurrentPrinter(PrinterChoice printer) {
    std::lock_guard lock(currentPrinterMutex);
    currentPrinterChoice = std::move(printer);
}

int printerResolution(const PrinterChoice& printer) {
    if (printer.pdf || printer.name.empty()) {
        return fallbackResolution;
    }
    // High resolution mode makes resolution() report the queue's own device resolution.
    QPrinter queue(QPrinter::HighResolution);
    queue.setPrinterName(qtsupport::toQString(printer.name));
    // An unknown queue or a resolution of 0 falls back to 600.
    return queue.isValid() && queue.resolution() > 0 ? queue.resolution() : fallbackResolution;
}

Paper printerPaper(const PrinterChoice& printer) {
    if (printer.pdf || printer.name.empty()) {
        return Paper::a4();
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(qtsupport::toQString(printer.name));
    const QPageSize size = info.defaultPageSize();
    if (info.isNull() || !size.isValid()) {
        return Paper::a4();
    }
    switch (size.id()) {
    case QPageSize::A4:
        return Paper::a4();
    case QPageSize::A3:
        return Paper::a3();
    case QPageSize::A5:
        // A5 and Letter are built upright by hand, while A4 and A3 come from factories.
        return {PaperSize::A5, Orientation::Portrait, {}};
    case QPageSize::Letter:
        return {PaperSize::Letter, Orientation::Portrait, {}};
    default:
        break;
    }
    // Any other sheet is taken by its size in millimetres as a custom paper.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return Paper::customMm(mm.width(), mm.height());
}

PrintResult printPages(std::span<const Page> pages, const PrinterChoice& printer,
                       std::string_view documentName) {
    return printPages(pages, PageRange::all(), printer, documentName);
}

PrintResult printToCurrentPrinter(std::span<const Page> pages, PageRange range,
                                  std::string_view documentName) {
    return printPages(pages, range, currentPrinter(), documentName);
}

PrintResult printPages(std::span<const Page> pages, PageRange range, const PrinterChoice& printer,
                       std::string_view documentName) {
    const auto count = static_cast<long long>(pages.size());
    // With 5 pages, a range from 4 to the maximum becomes 4 to 5, and a range from 7 to 9 gives
    // first 7 > last 5 and fails. No pages gives last 0, so selected always holds at least one
    // page, which front() relies on below.
    const long long first = std::max<long long>(range.first, 1);
    const long long last = std::min<long long>(range.last, count);
    if (first > last) {
        return failure("Nema stranice za ispis");
    }
    const auto selected = pages.subspan(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(last - first + 1));

    QPrinter device(QPrinter::HighResolution);
    if (printer.pdf) {
        if (printer.pdfFile.empty()) {
            return failure("PDF pisač nema datoteku u koju bi pisao");
        }
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(QString::fromStdU16String(printer.pdfFile.u16string()));
    } else {
        if (printer.name.empty()) {
            return failure("Pisač nije odabran (odaberite ga u postavkama ispisa)");
        }
        device.setPrinterName(qtsupport::toQString(printer.name));
        if (!device.isValid()) {
            return failure("Pisač \"" + cp1250ToUtf8(printer.name) + "\" nije instaliran");
        }
    }
    device.setDocName(qtsupport::toQString(documentName));
    // Full-page mode puts the origin at the paper's corner, matching pages drawn from that corner
    // with no margins.
    device.setFullPage(true);
    // The device gets the first page's resolution; the per-page scale below still covers a device
    // that reports another one.
    device.setResolution(selected.front().geometry.dotsPerInch);
    device.setPageLayout(pageLayoutOf(selected.front().geometry));

    QPainter painter;
    if (!painter.begin(&device)) {
        return failure(printer.pdf
                           ? "Ne mogu zapisati PDF datoteku " + printer.pdfFile.string()
                           : "Ne mogu ispisati na pisač \"" + cp1250ToUtf8(printer.name) + "\"");
    }
    int printed = 0;
    for (const Page& page : selected) {
        if (printed > 0) {
            // Each later page sets its own layout before its new sheet, so pages of different
            // paper can share one job.
            device.setPageLayout(pageLayoutOf(page.geometry));
            device.newPage();
        }
        // A page drawn at 600 dpi on a device reporting 300 is painted at a scale of 0.5.
        const double scale =
            static_cast<double>(device.resolution()) / std::max(1, page.geometry.dotsPerInch);
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.restore();
        ++printed;
    }
    // end() returning false means the job was not taken, so nothing counts as printed.
    if (!painter.end()) {
        return failure("Pisač nije preuzeo stranice");
    }
    return {true, {}, printed};
}

} // namespace rt::report
