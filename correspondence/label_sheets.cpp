/*
 * Keeps the label sheets of ETIKOOR: a list that can copy the highlighted sheet to a new code, the
 * form that edits one sheet, and the "Naljepnice" dialog that picks a sheet, a first row and a
 * first column and hands them to ETIKETE11. The list and the form are configurations that
 * pattern::Browse and pattern::Form run. Their added controls and event handlers share one state
 * object through shared_ptr captures, so the control ids stored while the controls are made are
 * the ones the handler compares. Each entry point keeps ETIKOOR open through a TableUse while its
 * window runs, and the copy works on the record the list loads into the ETIKOOR buffer.
 */
#include "correspondence/label_sheets.h"

#include "correspondence/label_report.h"
#include "correspondence/label_sheet.h"
#include "correspondence/set_number.h"
#include "correspondence/window_text.h"
#include "pattern/browse.h"
#include "pattern/form.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/event.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/donor_rules/row_numbers.h"
#include "services/layouts/table_use.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace correspondence {

using namespace pattern;
using rt::ui::EventKind;

namespace {

// What the list's extra controls share between addControls and takeEvent: the typed new code and
// the ids of the entry and the copy button, 0 until the controls are made.
struct SheetListState {
    // Bound to the entry L:NOVASIFRA, so it holds the typed code only after the window's update; 0
    // sends the copy to the next free code.
    std::int32_t newCode = 0; // "Nova šifra:"
    int entry = 0;
    int copy = 0;
};

std::vector<FormField> sheetFields() {
    std::vector<FormField> fields = {
        {.prompt = cp("Šifra:"),
         .field = "ETK:SIFRA",
         .picture = "@n05",
         .skip = true,
         .width = 40},
        {.prompt = "Opis:", .field = "ETK:OPIS", .picture = "@s30", .width = 150},
        {.prompt = "Pomak stranice po X osi:",
         .field = "ETK:POMAKSTRANICEPOXOSI",
         .picture = "@n_12",
         .width = 50},
        {.prompt = "Pomak stranice po Y osi:",
         .field = "ETK:POMAKSTRANICEPOYOSI",
         .picture = "@n_12",
         .width = 50},
        {.prompt = "Razmak etiketa po X osi:",
         .field = "ETK:RAZMAKETIKETAPOXOSI",
         .picture = "@n_12",
         .width = 50},
        {.prompt = "Razmak etiketa po Y osi:",
         .field = "ETK:RAZMAKETIKETAPOYOSI",
         .picture = "@n_12",
         .width = 50},
        {.prompt = "Broj stupaca:", .field = "ETK:BROJSTUPACA", .picture = "@n3", .width = 24},
        {.prompt = "Broj redova:", .field = "ETK:BROJREDOVA", .picture = "@n3", .width = 24},
    };
    for (int line = 1; line <= 3; ++line) {
        const std::string n = std::to_string(line);
        fields.push_back({.prompt = "Polje " + n + ":",
                          .field = "ETK:VISINA" + n,
                          .picture = "@n_7",
                          .width = 40});
        fields.push_back({.field = "ETK:SIRINA" + n, .picture = "@n_7", .width = 40});
        fields.push_back({.field = "ETK:X" + n, .picture = "@n_7", .width = 40});
        fields.push_back({.field = "ETK:Y" + n, .picture = "@n_7", .width = 40});
        fields.push_back({.field = "ETK:VELICINAFONTA" + n, .picture = "@n3", .width = 24});
        fields.push_back({.field = "ETK:VRSTAFONTA" + n, .picture = "@s30", .width = 90});
    }
    return fields;
}

// The eight sheet values are stacked at x 6 from y 6 in steps of 14, which gives 6, 20, ... 104.
// After them comes one row per label line.
std::vector<FieldPlace> sheetPlaces() {
    std::vector<FieldPlace> places;
    const char* left[] = {"ETK:SIFRA",
                          "ETK:OPIS",
                          "ETK:POMAKSTRANICEPOXOSI",
                          "ETK:POMAKSTRANICEPOYOSI",
                          "ETK:RAZMAKETIKETAPOXOSI",
                          "ETK:RAZMAKETIKETAPOYOSI",
                          "ETK:BROJSTUPACA",
                          "ETK:BROJREDOVA"};
    int y = 6;
    for (const char* field : left) {
        places.push_back({.field = field, .x = 6, .y = y, .promptWidth = 100});
        y += 14;
    }
    for (int line = 1; line <= 3; ++line) {
        const std::string n = std::to_string(line);
        const int row = 150 + (line - 1) * 14;
        // The height's prompt takes 40 units from x 6, so its entry starts at 46, under the
        // heading "Visina". The other columns (92, 138, 184, 230, 260) line up with the headings
        // written at y 138.
        places.push_back({.field = "ETK:VISINA" + n, .x = 6, .y = row, .promptWidth = 40});
        // A prompt width of 1 lets the prompt-less fields start at their x.
        places.push_back({.field = "ETK:SIRINA" + n, .x = 92, .y = row, .promptWidth = 1});
        places.push_back({.field = "ETK:X" + n, .x = 138, .y = row, .promptWidth = 1});
        places.push_back({.field = "ETK:Y" + n, .x = 184, .y = row, .promptWidth = 1});
        places.push_back({.field = "ETK:VELICINAFONTA" + n, .x = 230, .y = row, .promptWidth = 1});
        places.push_back({.field = "ETK:VRSTAFONTA" + n, .x = 260, .y = row, .promptWidth = 1});
    }
    return places;
}

} // namespace

// With no positive code, RowNumbers adds the buffer's sheet under a number it picks, and the user
// is told that number because they did not choose it. With a typed code, the buffer's key is
// overwritten and the record is added as it is.
std::string copySheet(std::int64_t code) {
    const std::string failed = cp("Kopiranje podešenja nije uspjelo: ");
    if (code <= 0) {
        services::RowNumbers numbers(ETIKOOR, "ETK:SIFRA");
        if (!numbers.add()) {
            return failed + rt::errorText();
        }
        return cp("Podešenja su kopirana pod šifru ") + std::to_string(numbers.number()) + ".";
    }
    // The typed code is the copy's: one that a sheet holds already is the list's to show.
    ETIKOOR->SIFRA = rt::Decimal(code);
    // A duplicate key counts as done: nothing is added and nothing is told, and the refreshed list
    // shows the sheet that already holds the code. Any other failure returns the runtime's error
    // text after the fixed prefix.
    if (ETIKOOR.add() || rt::errorCode() == rt::error::CreatesDuplicateKey) {
        return {};
    }
    return failed + rt::errorText();
}

BrowseConfig labelSheetList() {
    // Captured by both lambdas, so the state lives as long as any copy of the configuration.
    auto state = std::make_shared<SheetListState>();
    return {
        .caption = "Koordinate naljepnica",
        .listStatus = "Koordinate naljepnica",
        .table = &ETIKOOR,
        .tableText = "Etikoor",
        .columns = {{.header = "Sifra",
                     .field = "ETK:SIFRA",
                     .picture = "@n05",
                     .width = 40,
                     .align = right},
                    {.header = "Opis", .field = "ETK:OPIS", .picture = "@s30", .width = 150}},
        .orders = {{.tab = "Sifra etikete", .key = ETK_KSIFRA.index, .locator = LocatorKind::Step}},
        .form = UNOSETIKETEKOORDINATE,
        .viewButton = false,
        .windowRect = {0, 0, 300, 216},
        .listRect = {4, 20, 292, 126},
        .addControls =
            [state](Browse&, rt::ui::Window& w) {
                // Below the list, which ends at y 146 (20 + 126), inside the window's height of
                // 216.
                w.prompt(cp("Nova šifra:")).at(6, 180, 44, 10);
                state->entry = w.entry("@n_5", "?L:NOVASIFRA")
                                   .use(rt::ui::bind(state->newCode, "L:NOVASIFRA"))
                                   .at(52, 179, 36, 12)
                                   .id();
                state->copy = w.button(cp("Kopiraj podešenja na novi broj"), "?Kopiraj")
                                  .at(92, 178, 120, 14)
                                  .id();
            },
        .takeEvent =
            [state](Browse& browse, const rt::ui::Event& e) {
                // Only a press of the copy button is taken. Returning false leaves every other
                // event to the browse's own handling.
                if (e.kind != EventKind::Accepted || e.control != state->copy) {
                    return false;
                }
                // Moves the typed code into state->newCode before it is read.
                browse.window().update();
                // Loads the highlighted row into the ETIKOOR buffer that copySheet adds. When this
                // fails no copy is tried, but the list is still refreshed.
                if (browse.getRecord()) {
                    // An empty answer comes from a copy under a typed code or from a duplicate,
                    // and it needs no message.
                    if (const std::string told = copySheet(state->newCode); !told.empty()) {
                        rt::ui::message(told, "Koordinate naljepnica");
                    }
                }
                // The refresh makes a new sheet appear, and focus then goes back to the list.
                browse.forceRefresh();
                browse.window().select(browse.list().id());
                return true;
            },
    };
}

// ETK:SIFRA is the form's number field under key ETK_KSIFRA, and the same key is declared unique
// with its label.
FormConfig labelSheetForm() {
    return {
        .name = "UNOSETIKETEKOORDINATE",
        .caption = "Postavke ispisa naljepnica",
        .table = &ETIKOOR,
        .tableText = "Etikoor",
        .fields = sheetFields(),
        .places = sheetPlaces(),
        .numberField = "ETK:SIFRA",
        .numberKey = ETK_KSIFRA.index,
        .uniqueKeys = {{ETK_KSIFRA.index, "ETK:KSifra"}},
        .keepsPlace = true,
        .keypadDecimalPoint = true,
        .windowRect = {0, 0, 360, 220},
        .saveText = "Potvrda",
        .addControls =
            [](Form&, rt::ui::Window& w) {
                w.string("Pomak papira u 1/1000 inch(1inch=2,54cm, cca 1mm=40)")
                    .at(6, 122, 300, 10);
                // The headings sit 12 units above the first line row at y 150, so each heading
                // stands over its column.
                const int y = 138;
                w.string("Visina").at(46, y, 40, 10);
                w.string(cp("Širina")).at(92, y, 40, 10);
                // Two lines each: on one line they would run into each other.
                w.string("X - koordinata").at(138, y - 5, 44, 16);
                w.string("Y - koordinata").at(184, y - 5, 44, 16);
                w.string(cp("Veličina")).at(230, y, 30, 10);
                w.string("Font").at(262, y, 40, 10);
            },
        // A sheet without rows or columns cannot be printed.
        .checkBeforeSave =
            [](Form& form) {
                // The code must be positive before anything else is checked. Returning false keeps
                // the form open without saving.
                if (!setNumberAboveZero(form, "ETK:SIFRA", "Šifra",
                                        ETIKOOR->SIFRA.truncatedToInt64())) {
                    return false;
                }
                // The sheet then needs both columns and rows. Focus goes to the column count, the
                // first of the two fields.
                if (const std::string reason = unprintableReason(*ETIKOOR); !reason.empty()) {
                    rt::ui::message(reason, "Postavke ispisa naljepnica",
                                    rt::ui::Icon::Exclamation);
                    form.window().select(form.controlOf("ETK:BROJSTUPACA"));
                    return false;
                }
                return true;
            },
        .primed = [](Form&) { setNewSheetValues(*ETIKOOR); },
    };
}

} // namespace correspondence

void ETIKETEKOORDINATE() {
    // Keeps ETIKOOR open while the list runs; the TableUse goes out of scope when the function
    // returns.
    shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
    pattern::Browse(correspondence::labelSheetList()).run();
}

void UNOSETIKETEKOORDINATE() {
    shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
    pattern::Form(correspondence::labelSheetForm()).run();
}

namespace {

using rt::ui::EventKind;

struct SheetEntry {
    std::int64_t code = 0;
    std::string description;
};

// Reads every sheet in ascending code through key ETK_KSIFRA. Item k of the drop list is entry k-1
// of this vector, and the dialog relies on that when it maps a choice to a code.
std::vector<SheetEntry> sheetsInCodeOrder() {
    std::vector<SheetEntry> sheets;
    ETIKOOR.set(ETK_KSIFRA);
    while (ETIKOOR.next()) {
        sheets.push_back({ETIKOOR->SIFRA.toInt64(), std::string(rt::clip(ETIKOOR->OPIS.view()))});
    }
    return sheets;
}

// A sheet as the drop list shows it: its code of five digits and its description.
std::string sheetItem(const SheetEntry& sheet) {
    char code[8];
    // The code is zero-padded to five digits, so sheet 7 described "Avery" shows as "00007
    // Avery".
    std::snprintf(code, sizeof code, "%05lld", static_cast<long long>(sheet.code));
    return std::string(code) + "  " + sheet.description;
}

std::string sheetItems(const std::vector<SheetEntry>& sheets) {
    std::string items;
    for (const auto& sheet : sheets) {
        // Items are joined with "|" and with no leading separator. Two sheets give "00001  A|00002
        // B", and none give an empty string.
        items += (items.empty() ? "" : "|") + sheetItem(sheet);
    }
    return items;
}

} // namespace

void ETIKETEARTIKLI1() {
    shell::TableUse sheets(ETIKOOR, 1, shell::TableUse::OpenOnly{});
    const std::vector<SheetEntry> entries = sheetsInCodeOrder();
    // Sheet 1 when there is one, else the first; with no sheet the code is 0.
    std::size_t chosen = 0;
    // Keys are unique, so at most one entry has code 1. Without one, index 0, the lowest code,
    // stays chosen.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].code == 1) {
            chosen = i;
        }
    }
    std::string description = entries.empty() ? std::string() : entries[chosen].description;
    // The chosen sheet as the closed drop list shows it.
    std::string shownSheet = entries.empty() ? std::string() : sheetItem(entries[chosen]);
    std::int32_t firstRow = 0;
    std::int32_t firstColumn = 0;

    rt::ui::Window w("Naljepnice", {0, 0, 230, 110}, rt::ui::WindowKind::Dialog);
    w.prompt("Vrsta etiketa:").at(6, 8, 60, 10);
    const int drop = w.dropList("?VRSTAETIKETA")
                         .setFrom(sheetItems(entries))
                         .use(rt::ui::bind(shownSheet, "L:VRSTAETIKETA"))
                         .at(70, 6, 150, 12)
                         .id();
    // Shows the chosen sheet's description. It changes when another sheet is picked in the drop
    // list.
    w.string("")
        .setEquate("?ETK:OPIS")
        .use(rt::ui::bind(description, "ETK:OPIS"))
        .at(70, 22, 150, 10);
    w.prompt(rt::utf8ToCp1250("Početni red:")).at(6, 40, 60, 10);
    w.entry("@n3", "?L:POCETNIRED").use(rt::ui::bind(firstRow, "L:POCETNIRED")).at(70, 39, 30, 12);
    w.prompt(rt::utf8ToCp1250("Početni stupac:")).at(6, 56, 60, 10);
    w.entry("@n3", "?L:POCETNISTUPAC")
        .use(rt::ui::bind(firstColumn, "L:POCETNISTUPAC"))
        .at(70, 55, 30, 12);
    const int print = w.button("Ispis", "?Ispis").at(160, 86, 60, 16).id();
    w.open();
    // Maps the drop list's 1-based selection to a sheet code. No selection, or one outside the
    // entries, gives 0.
    const auto chosenCode = [&]() -> std::int64_t {
        const int choice = w.control(drop).selected();
        if (choice < 1 || static_cast<std::size_t>(choice) > entries.size()) {
            return 0;
        }
        return entries[static_cast<std::size_t>(choice - 1)].code;
    };
    while (auto event = w.nextEvent()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == drop) {
            const int choice = w.control(drop).selected();
            // A choice outside the entries keeps focus on the drop list and leaves the description
            // as it was.
            if (choice < 1 || static_cast<std::size_t>(choice) > entries.size()) {
                w.select(drop);
                continue;
            }
            description = entries[static_cast<std::size_t>(choice - 1)].description;
            w.display();
        } else if (event->control == print) {
            // Moves the typed first row and first column into their variables before they are
            // checked.
            w.update();
            if (entries.empty()) {
                // Nothing to print on: the user is told where a sheet is set up.
                rt::ui::message(rt::utf8ToCp1250("Nije podešena nijedna vrsta naljepnica.|Upišite "
                                                 "je pod \"Podešavanje ispisa\"."),
                                "Naljepnice", rt::ui::Icon::Exclamation);
                continue;
            }
            const std::int64_t code = chosenCode();
            // ETIKETE11 takes each value as one byte, so all three must lie in 0..255. A code of
            // 300 or a row of -1 is refused here instead of being cut down by the cast.
            if (code > 255 || firstRow > 255 || firstColumn > 255 || firstRow < 0 ||
                firstColumn < 0) {
                rt::ui::message(
                    rt::utf8ToCp1250(
                        "Šifra etikete, početni red i početni stupac mogu biti najviše 255."),
                    "Naljepnice", rt::ui::Icon::Exclamation);
                continue;
            }
            ETIKETE11(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(firstRow),
                      static_cast<std::uint8_t>(firstColumn));
            // Leaves the loop after one print; the window goes with the function's scope.
            break;
        }
    }
}
