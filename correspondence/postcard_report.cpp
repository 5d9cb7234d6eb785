/*
 * Turns rows of the queue DOPISNICE into printed postcards. It reads the rows in the chosen number
 * range, builds a report for the chosen side and page, and for every row places and styles each
 * field's control from the coordinate set before setting its text and printing the detail band.
 * Two fixed tables of FieldDesign hold everything that differs per field: the name, which row text
 * the control gets, which set column holds its descriptor, and its designed rectangles.
 * printPostcards runs the whole sequence: read the rows, fetch the set, render behind a progress
 * window that can stop the run, then preview and print.
 */
#include "correspondence/postcard_report.h"

#include "correspondence/attribute_descriptor.h"
#include "correspondence/window_text.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/report/progress.h"
#include "runtime/ui/message_box.h"
#include "services/layouts/table_use.h"
#include "services/messages/standard_warning.h"
#include "services/preview/report_preview.h"
#include "services/preview/report_progress.h"

#include <array>
#include <span>
#include <string_view>

namespace correspondence {

namespace rr = rt::report;

namespace {

constexpr int longSide = 8260;
constexpr int shortSide = 5865;
constexpr int upwards = 900;
// The progress counts against a fixed number of postcards.
constexpr long long progressTotal = 500;

// One printed field: its name, the queue field it prints, its descriptor, and its designed
// place on horizontal and on vertical pages (0 stands for the engine's own size).
struct FieldDesign {
    std::string_view name;
    // Reads this field's text out of a queue row; the tables fill it with captureless lambdas,
    // which convert to this plain function pointer.
    std::string_view (*text)(const DopisniceRecord&);
    // Picks, inside a coordinate set, the column holding this field's descriptor; descriptorOf
    // reads it through this member pointer.
    const rt::String<222> KordinatedopisnicaRecord::*descriptor;
    rr::Rect horizontal;
    rr::Rect vertical;
};

// The address side has the name, the address and the place, each tied to the set column with the
// same name.
const std::array<FieldDesign, 3> addressSide{{
    {"PrezimeIme",
     [](const DopisniceRecord& r) { return r.PREZIMEIME.view(); },
     &KordinatedopisnicaRecord::PREZIMEIME,
     {240, 281, 0, 0},
     {531, 323, 375, 4188}},
    {"Adresa",
     [](const DopisniceRecord& r) { return r.ADRESA.view(); },
     &KordinatedopisnicaRecord::ADRESA,
     {240, 396, 0, 0},
     {1271, 1052, 375, 4188}},
    {"Mjesto",
     [](const DopisniceRecord& r) { return r.MJESTO.view(); },
     &KordinatedopisnicaRecord::MJESTO,
     {281, 563, 0, 0},
     {2333, 1594, 375, 4188}},
}};

// The second side has the drive's place, four date and time pairs and the note; this order is the
// order postcardFields reports and the order descriptors are applied.
const std::array<FieldDesign, 10> secondSide{{
    {"MjestoOdrzavanja",
     [](const DopisniceRecord& r) { return r.MJESTOODRZAVANJA.view(); },
     &KordinatedopisnicaRecord::MJESTOODRZAVANJA,
     {156, 917, 0, 0},
     {417, 21, 260, 2281}},
    {"Datum1",
     [](const DopisniceRecord& r) { return r.DATUM1.view(); },
     &KordinatedopisnicaRecord::DATUM1,
     {635, 1635, 0, 0},
     {1104, 10, 260, 2281}},
    {"Vrijeme1",
     [](const DopisniceRecord& r) { return r.VRIJEME1.view(); },
     &KordinatedopisnicaRecord::VRIJEME1,
     {2813, 1615, 0, 0},
     {3458, 10, 260, 2281}},
    {"Datum2",
     [](const DopisniceRecord& r) { return r.DATUM2.view(); },
     &KordinatedopisnicaRecord::DATUM2,
     {635, 1750, 0, 0},
     {2698, 10, 260, 2281}},
    {"Vrijeme2",
     [](const DopisniceRecord& r) { return r.VRIJEME2.view(); },
     &KordinatedopisnicaRecord::VRIJEME2,
     {2813, 1781, 0, 0},
     {3927, 21, 260, 2281}},
    {"Datum3",
     [](const DopisniceRecord& r) { return r.DATUM3.view(); },
     &KordinatedopisnicaRecord::DATUM3,
     {656, 1906, 0, 0},
     {1646, 21, 260, 2281}},
    {"Vrijeme3",
     [](const DopisniceRecord& r) { return r.VRIJEME3.view(); },
     &KordinatedopisnicaRecord::VRIJEME3,
     {2813, 1938, 0, 0},
     {4229, 42, 260, 2281}},
    {"Datum4",
     [](const DopisniceRecord& r) { return r.DATUM4.view(); },
     &KordinatedopisnicaRecord::DATUM4,
     {677, 2083, 0, 0},
     {2167, 21, 260, 2281}},
    {"Vrijeme4",
     [](const DopisniceRecord& r) { return r.VRIJEME4.view(); },
     &KordinatedopisnicaRecord::VRIJEME4,
     {2813, 2094, 0, 0},
     {4583, 31, 260, 2281}},
    {"Napomena",
     [](const DopisniceRecord& r) { return r.NAPOMENA.view(); },
     &KordinatedopisnicaRecord::NAPOMENA,
     {4052, 938, 0, 0},
     {4938, 3042, 260, 2281}},
}};

// Any side other than Address gets the second side's table.
std::span<const FieldDesign> fieldsOf(PostcardSide side) {
    if (side == PostcardSide::Address) {
        return addressSide;
    }
    return secondSide;
}

// A descriptor's number cut to a whole number (an empty value gives 0).
int wholeNumber(std::string_view text) {
    // The cut goes toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(descriptorNumber(text).truncatedToInt64());
}

// The four "AT" numbers of a descriptor (elements 1 to 4 of the split).
std::array<rt::Decimal, 4> placeOf(std::string_view descriptor) {
    // QXEXPLODE leaves its parts in GLO_EXPLODE, which is read right after; an AT item of
    // 100,200,300,40 gives x 100, y 200, width 300 and height 40.
    QXEXPLODE(OPISZAHTJEVA("AT", descriptor), ",");
    std::array<rt::Decimal, 4> place;
    for (std::size_t i = 0; i < place.size(); ++i) {
        place[i] = descriptorNumber(GLO_EXPLODE[i].view());
    }
    return place;
}

// The justification items, applied in the order LEFT, RIGHT, CENTER: a value given aligns the
// text to that side, the value (thousandths of an inch) in from the aligned edge.
void applyJustification(rr::Control& control, std::string_view descriptor) {
    // Defaults come first, so a descriptor with none of the three items leaves the text
    // left-aligned with no offset.
    control.align = rr::Align::Left;
    control.alignOffset = 0;
    const std::pair<const char*, rr::Align> sides[] = {
        {"LEFT", rr::Align::Left}, {"RIGHT", rr::Align::Right}, {"CENTER", rr::Align::Center}};
    // A later item overrides an earlier one: a LEFT value of 50 together with a CENTER value of 0
    // centres the text with offset 0, because 0 is still a non-blank value.
    for (const auto& [key, align] : sides) {
        const std::string value = OPISZAHTJEVA(key, descriptor);
        if (!rt::trim(value).empty()) {
            control.align = align;
            control.alignOffset = wholeNumber(value);
        }
    }
}

// UZMIPOSTAVKE: the descriptor of a field by its name.
std::string descriptorOf(const FieldDesign& field, const KordinatedopisnicaRecord& set) {
    // The member pointer selects the field's own column of the set, and the column's text is
    // clipped before OPISZAHTJEVA reads items from it.
    return std::string(rt::clip((set.*field.descriptor).view()));
}

} // namespace

// The names come in table order, which is also the order in which postcardLayout adds the
// controls.
std::vector<std::string> postcardFields(PostcardSide side) {
    std::vector<std::string> names;
    for (const FieldDesign& field : fieldsOf(side)) {
        names.emplace_back(field.name);
    }
    return names;
}

rr::Layout postcardLayout(PostcardVariant variant) {
    const bool vertical = variant.page == PostcardPage::Vertical;
    rr::Layout layout;
    layout.title = "Dopisnice";
    layout.unit = rr::Unit::ThousandthInch;
    // On vertical pages the two sides of the print area swap, so both directions use the same area
    // turned through its corner.
    layout.detailArea =
        vertical ? rr::Rect{0, 0, shortSide, longSide} : rr::Rect{0, 0, longSide, shortSide};
    layout.font = {.face = "MS Sans Serif", .size = 8};
    rr::Band band;
    band.name = "detail";
    for (const FieldDesign& field : fieldsOf(variant.side)) {
        rr::Control control;
        control.name = std::string(field.name);
        // Each control starts at its designed rectangle for the page direction; every horizontal
        // design has width and height 0, which leaves the size to the engine.
        control.rect = vertical ? field.vertical : field.horizontal;
        // Only vertical pages turn the text, and every control turns by the same angle.
        control.angle = vertical ? upwards : 0;
        band.controls.push_back(control);
    }
    layout.bands.push_back(std::move(band));
    return layout;
}

void applyReportDescriptor(rr::Report& report, const KordinatedopisnicaRecord& set) {
    // Every item is optional: a blank face or a number below 1 keeps what postcardLayout set, so
    // an empty REPORT descriptor changes nothing.
    const std::string descriptor(rt::clip(set.REPORT.view()));
    rr::Layout& layout = report.layout();
    const std::string face = OPISZAHTJEVA("TYPEFACE", descriptor);
    const int size = wholeNumber(OPISZAHTJEVA("FONTSIZE", descriptor));
    const int colour = wholeNumber(OPISZAHTJEVA("FONTCOL", descriptor));
    const int style = wholeNumber(OPISZAHTJEVA("FONTSTYLE", descriptor));
    const int background = wholeNumber(OPISZAHTJEVA("COLOR", descriptor));
    if (!rt::trim(face).empty()) {
        layout.font.face = face;
    }
    if (size >= 1) {
        layout.font.size = size;
    }
    if (colour >= 1) {
        layout.font.color = rr::Color::fromColorNumber(colour);
    }
    if (style >= 1) {
        layout.font.style = rr::FontStyle::fromNumber(style);
    }
    // The band's place in whole millimetres.
    const auto at = placeOf(descriptor);
    rr::Rect& band = report.band("detail").rect;
    // Unlike the field places, the band's numbers are cut to whole numbers before the test and
    // before the shift is added: an x of 0.8 becomes 0 and keeps the band's x, while 12.6 with an
    // XPOMAK of 2 gives thousandthsOf(14).
    const auto whole = [](const rt::Decimal& value) {
        return rt::Decimal(value.truncatedToInt64());
    };
    if (whole(at[0]) >= rt::Decimal(1)) {
        band.x = thousandthsOf(whole(at[0]) + set.XPOMAK);
    }
    if (whole(at[1]) >= rt::Decimal(1)) {
        band.y = thousandthsOf(whole(at[1]) + set.YPOMAK);
    }
    // Width and height take no shift; only x and y are moved by XPOMAK and YPOMAK.
    if (whole(at[2]) >= rt::Decimal(1)) {
        band.width = thousandthsOf(whole(at[2]));
    }
    if (whole(at[3]) >= rt::Decimal(1)) {
        band.height = thousandthsOf(whole(at[3]));
    }
    if (background >= 1) {
        layout.background = rr::Color::fromColorNumber(background);
    }
}

void applyFieldDescriptors(rr::Report& report, PostcardSide side,
                           const KordinatedopisnicaRecord& set) {
    const rt::Decimal zero;
    for (const FieldDesign& field : fieldsOf(side)) {
        const std::string descriptor = descriptorOf(field, set);
        rr::Control& control = report.control(field.name);
        const auto at = placeOf(descriptor);
        // A value of 0 or below keeps the designed coordinate, and a value above 0 replaces it,
        // shifted by the set's XPOMAK or YPOMAK, so one pair of shifts moves every field of the
        // set together.
        if (at[0] > zero) {
            control.rect.x = thousandthsOf(at[0] + set.XPOMAK);
        }
        if (at[1] > zero) {
            control.rect.y = thousandthsOf(at[1] + set.YPOMAK);
        }
        if (at[2] > zero) {
            control.rect.width = thousandthsOf(at[2]);
        }
        // Height is the one exception: without a value above 0 it is set to 0 instead of being
        // kept.
        control.rect.height = at[3] > zero ? thousandthsOf(at[3]) : 0;
        control.transparent = true;
        applyJustification(control, descriptor);
        // The font is built anew from this field's descriptor alone, so any item the descriptor
        // leaves out is blank or 0 in the control's font and is not copied from the report font.
        rr::Font font;
        font.face = OPISZAHTJEVA("TYPEFACE", descriptor);
        font.size = wholeNumber(OPISZAHTJEVA("FONTSIZE", descriptor));
        font.color = rr::Color::fromColorNumber(wholeNumber(OPISZAHTJEVA("FONTCOL", descriptor)));
        font.style = rr::FontStyle::fromNumber(wholeNumber(OPISZAHTJEVA("FONTSTYLE", descriptor)));
        // The texts are Windows-1250 throughout, so the East European character set that the
        // cards need is the engine's own.
        control.font = font;
    }
}

std::optional<std::vector<rr::Page>> renderPostcards(PostcardVariant variant,
                                                     const KordinatedopisnicaRecord& set,
                                                     const std::vector<DopisniceRecord>& rows,
                                                     int dotsPerInch,
                                                     const std::function<bool(std::size_t)>& step) {
    // No rows give an empty page list, not nullopt, so a caller can tell an empty run from a
    // stopped one.
    if (rows.empty()) {
        return std::vector<rr::Page>{};
    }
    rr::Report report(postcardLayout(variant), {dotsPerInch});
    // The report-level descriptor goes on once, before the report opens; the field descriptors are
    // applied again before every postcard.
    applyReportDescriptor(report, set);
    report.open();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        applyFieldDescriptors(report, variant.side, set);
        for (const FieldDesign& field : fieldsOf(variant.side)) {
            // Each text is clipped before it reaches its control; the control is found by the same
            // name postcardLayout gave it.
            report.setText(field.name, std::string(rt::clip(field.text(rows[i]))));
        }
        report.print("detail");
        // step gets the count printed so far, 1 after the first card; a false answer returns
        // nullopt at once, and no pages come back.
        if (step && !step(i + 1)) {
            return std::nullopt;
        }
    }
    report.close();
    return report.takePages();
}

std::vector<DopisniceRecord> postcardsInRange() {
    std::vector<DopisniceRecord> rows;
    // A reversed range gives no rows, and the queue's buffer is left untouched.
    if (GLO_ODDOPISNICE > GLO_DODOPISNICE) {
        return rows;
    }
    DOPISNICE.clear();
    // The read is positioned through DOP_KIDP, starting from the lower number placed in IDP.
    DOPISNICE->IDP = GLO_ODDOPISNICE;
    if (!DOPISNICE.setFromBuffer(DOP_KIDP)) {
        STANDARDWARNING(36);
        return rows;
    }
    for (;;) {
        if (!DOPISNICE.next()) {
            // The end of the rows ends the run; any other failure is said, and the postcards
            // read before it are printed.
            if (rt::errorCode() != rt::error::RecordNotAvailable) {
                STANDARDWARNING(35, "");
            }
            break;
        }
        // Rows arrive by number, so the first number past the upper limit ends the read: for the
        // range 10 to 12, rows 10, 11 and 12 are kept and the read stops at 13.
        if (DOPISNICE->IDP > GLO_DODOPISNICE) {
            break;
        }
        rows.push_back(*DOPISNICE);
    }
    return rows;
}

namespace {

// The message of a set that does not exist, with where a new office makes its first one.
std::string missingCoordinatesText(std::int32_t setNumber) {
    // The UTF-8 pieces go through cp separately, around the number, which is plain digits.
    return cp("Koordinate nisu unesene: skup koordinata broj ") + std::to_string(setNumber) +
           cp(" ne postoji, pa se tekstovi ispisuju na svojim osnovnim mjestima.\n\n"
              "Skup se unosi u \"Dodatne postavke\" > \"Koordinate ispisa dopisnice\" "
              "(ili gumbom \"Podesi koordinate\" u pregledu dopisnica), a zatim odabire "
              "na kartici dopisnica.");
}

} // namespace

void printPostcards(PostcardVariant variant, std::int32_t XIDDOP) {
    // The answer is set to 2 at the start, so every early return (no rows, a stop, no pages)
    // leaves it at 2; only a run that reaches the preview sets 1.
    rt::GLOBALRESPONSE = 2;
    shell::TableUse queue(DOPISNICE);
    shell::TableUse sets(KORDINATEDOPISNICA, 1, shell::TableUse::OpenOnly{});
    // Quick scanning is on only around the range read and is switched off before the set lookup.
    DOPISNICE.send("QUICKSCAN=on");
    const std::vector<DopisniceRecord> rows = postcardsInRange();
    DOPISNICE.send("QUICKSCAN=off");
    if (rows.empty()) {
        return;
    }
    KORDINATEDOPISNICA.clear();
    KORDINATEDOPISNICA->ID = XIDDOP;
    if (!KORDINATEDOPISNICA.get(KDO_KID)) {
        // A missing set is reported but does not stop the run; with the cleared record every
        // descriptor is empty, so fields keep their designed x, y and width and get height 0.
        rt::ui::message(missingCoordinatesText(XIDDOP));
        // The run goes on with an empty set: every field at its designed place.
        KORDINATEDOPISNICA.clear();
        KORDINATEDOPISNICA->ID = XIDDOP;
    }
    const KordinatedopisnicaRecord set = *KORDINATEDOPISNICA;
    rr::Progress progress(progressTotal);
    services::ReportProgressWindow window(progress, std::string(rr::progressCaption),
                                          {"Odustani", "Cancel Report"});
    // Dots per inch are passed as 0. Each step moves the progress to the count done and hands back
    // the window's answer, so a false from window.update ends the render.
    const auto pages = renderPostcards(variant, set, rows, 0, [&](std::size_t done) {
        progress.setDone(static_cast<long long>(done));
        return window.update();
    });
    window.close();
    // A stopped render (nullopt) and an empty one both return with the answer still 2.
    if (!pages || pages->empty()) {
        return;
    }
    rt::GLOBALRESPONSE = 1;
    std::vector<rr::Page> shown = *pages;
    services::previewAndPrint(shown, "Dopisnice");
    rt::GLOBALRESPONSE = 1;
}

} // namespace correspondence

// Prints the address side on horizontal pages with coordinate set XIDDOP; the three functions
// below differ only in side and page.
void ISPISDOPISNICE(std::int32_t XIDDOP) {
    correspondence::printPostcards(
        {correspondence::PostcardSide::Address, correspondence::PostcardPage::Horizontal}, XIDDOP);
}

void ISPISDOPISNICE2(std::int32_t XIDDOP) {
    correspondence::printPostcards(
        {correspondence::PostcardSide::Second, correspondence::PostcardPage::Horizontal}, XIDDOP);
}

void ISPISDOPISNICE_OKOMITO(std::int32_t XIDDOP) {
    correspondence::printPostcards(
        {correspondence::PostcardSide::Address, correspondence::PostcardPage::Vertical}, XIDDOP);
}

void ISPISDOPISNICE2_OKOMITO(std::int32_t XIDDOP) {
    correspondence::printPostcards(
        {correspondence::PostcardSide::Second, correspondence::PostcardPage::Vertical}, XIDDOP);
}
