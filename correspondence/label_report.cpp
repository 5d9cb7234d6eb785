/*
 * Turns the label buffer into report pages. ETIKETE11 loads the chosen sheet type from ETIKOOR and
 * refuses one without rows or columns. It then copies every ETIKETE record into memory and hands
 * them to renderLabels with a progress window that can cancel. renderLabels works out each label's
 * page, row and column with labelPlaces. For each label it ends pages until it reaches the label's
 * own page, places and fills the ten line controls with PODESIPARAMETRE, and prints the single
 * absolute band.
 */
#include "correspondence/label_report.h"

#include "correspondence/label_sheet.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/report/progress.h"
#include "runtime/report/report.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/organisation_record.h"
#include "services/layouts/table_use.h"
#include "services/preview/report_preview.h"
#include "services/preview/report_progress.h"

#include <array>
#include <stdexcept>

namespace correspondence {

namespace rr = rt::report;

namespace {

// Detail area of each page, in thousandths of an inch, which is the layout's unit.
constexpr int pageWidth = 8250;
constexpr int pageHeight = 11677;

using LineField = rt::String<50> EtiketeRecord::*;
// Maps line numbers 1 to 10, at index line - 1, to the label's text fields S1 to S10.
constexpr std::array<LineField, labelLines> lineFields{
    &EtiketeRecord::S1, &EtiketeRecord::S2, &EtiketeRecord::S3, &EtiketeRecord::S4,
    &EtiketeRecord::S5, &EtiketeRecord::S6, &EtiketeRecord::S7, &EtiketeRecord::S8,
    &EtiketeRecord::S9, &EtiketeRecord::S10};

std::string lineControl(int line) {
    return "ETI:S" + std::to_string(line);
}

// One absolute band holds ten transparent controls named by lineControl. PODESIPARAMETRE looks
// them up by those same names, so the two must stay in step.
rr::Layout labelLayout() {
    rr::Layout layout;
    layout.title = "Naljepnice";
    layout.unit = rr::Unit::ThousandthInch;
    layout.paper = rr::Paper::a4();
    layout.detailArea = {0, 0, pageWidth, pageHeight};
    rr::Band band;
    band.name = "label";
    band.absolute = true;
    for (int line = 1; line <= labelLines; ++line) {
        rr::Control control;
        control.name = lineControl(line);
        control.transparent = true;
        band.controls.push_back(control);
    }
    layout.bands.push_back(std::move(band));
    return layout;
}

// Places and styles the ten text fields for the label in `row` and `column`.
void PODESIPARAMETRE(rr::Report& report, const EtikoorRecord& sheet, const EtiketeRecord& label,
                     int row, int column) {
    for (int line = 1; line <= labelLines; ++line) {
        const LabelLine geometry = labelLine(sheet, line);
        rr::Control& control = report.control(lineControl(line));
        control.rect = labelLineRect(sheet, row, column, line);
        rr::Font font;
        font.face = geometry.fontFace;
        font.size = geometry.fontSize;
        control.font = font;
        control.text =
            std::string(rt::clip((label.*lineFields[static_cast<std::size_t>(line - 1)]).view()));
    }
}

} // namespace

std::vector<LabelPlace> labelPlaces(const EtikoorRecord& sheet, std::size_t count, int firstRow,
                                    int firstColumn) {
    const int rows = sheet.BROJREDOVA;
    const int columns = sheet.BROJSTUPACA;
    // Without this check a sheet with no columns or rows would loop forever, since no place could
    // ever be accepted.
    if (rows == 0 || columns == 0) {
        throw std::invalid_argument("a label sheet without rows or columns");
    }
    std::vector<LabelPlace> places;
    places.reserve(count);
    int page = 1;
    int row = firstRow;
    int column = firstColumn;
    // Steps one place at a time: a column past the last moves to the next row, and a row past the
    // last starts a new page at row 0, column 0. Example: with 8 rows, 3 columns, first row 7,
    // first column 2 and three labels, the places are page 1 row 7 column 2, then page 2 row 0
    // columns 0 and 1.
    while (places.size() < count) {
        if (column >= columns) {
            column = 0;
            ++row;
            continue;
        }
        if (row >= rows) {
            row = 0;
            column = 0;
            ++page;
            continue;
        }
        places.push_back({page, row, column});
        ++column;
    }
    return places;
}

std::optional<std::vector<rr::Page>> renderLabels(const EtikoorRecord& sheet,
                                                  const std::vector<EtiketeRecord>& labels,
                                                  int firstRow, int firstColumn, int dotsPerInch,
                                                  const std::function<bool(std::size_t)>& step) {
    // No labels gives an empty page list rather than nullopt, which is kept for a cancelled
    // report.
    if (labels.empty()) {
        return std::vector<rr::Page>{};
    }
    const std::vector<LabelPlace> places = labelPlaces(sheet, labels.size(), firstRow, firstColumn);
    rr::Report report(labelLayout(), {dotsPerInch});
    report.open();
    int page = 1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Pages are ended until the counter reaches the label's page, so a first sheet left empty
        // by a large first row is ended before the first label prints.
        while (page < places[i].page) {
            report.endPage();
            ++page;
        }
        PODESIPARAMETRE(report, sheet, labels[i], places[i].row, places[i].column);
        report.print("label");
        // step gets the count of labels printed so far. A false result stops at once and returns
        // nullopt without closing the report.
        if (step && !step(i + 1)) {
            return std::nullopt;
        }
    }
    report.close();
    return report.takePages();
}

} // namespace correspondence

void ETIKETE11(std::uint8_t sifra, std::uint8_t red, std::uint8_t stupac) {
    shell::TableUse labels(ETIKETE, 1, shell::TableUse::OpenOnly{});
    shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
    shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
    services::ensureOrganisationRecord();
    ETIKOOR.clear();
    ETIKOOR->SIFRA = rt::Decimal(sifra);
    if (!ETIKOOR.get(ETK_KSIFRA)) {
        return;
    }
    const EtikoorRecord sheet = *ETIKOOR;
    // This is the same rows-and-columns test that labelPlaces enforces by throwing. It runs first
    // so the user gets a message naming the sheet code.
    if (const std::string reason = correspondence::unprintableReason(sheet); !reason.empty()) {
        rt::ui::message(reason, "Naljepnice", rt::ui::Icon::Exclamation);
        return;
    }
    std::vector<EtiketeRecord> buffer;
    ETIKETE.set();
    while (ETIKETE.next()) {
        buffer.push_back(*ETIKETE);
    }
    if (buffer.empty()) {
        rt::ui::message(
            rt::utf8ToCp1250("Nema naljepnica za ispis.|Datoteka naljepnica je prazna."),
            "Naljepnice", rt::ui::Icon::Exclamation);
        return;
    }
    rt::report::Progress progress(static_cast<long long>(buffer.size()));
    services::ReportProgressWindow window(progress);
    std::optional<std::vector<rt::report::Page>> pages;
    try {
        pages = correspondence::renderLabels(sheet, buffer, red, stupac, 0, [&](std::size_t done) {
            progress.setDone(static_cast<long long>(done));
            return window.update();
        });
    } catch (const std::logic_error& error) {
        window.close();
        rt::ui::message(rt::utf8ToCp1250("Ispis nije moguć: ") + error.what(), "",
                        rt::ui::Icon::Exclamation);
        return;
    }
    window.close();
    // Nothing is previewed when the report was cancelled (nullopt) or yielded no pages.
    if (pages && !pages->empty()) {
        services::previewAndPrint(*pages, "Naljepnice");
    }
}
