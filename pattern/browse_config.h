#pragma once

// What one list window tells the browse engine (browse.h): its table and the form it calls,
// its columns, its tabs with their orders, locators and filters, and its optional features.
// The rest of the window's behaviour is the engine's. A window with behaviour of its own
// (extra buttons, colours, lookups) adds it through the hooks at the end. A window names
// only what differs from the defaults (config_defaults.h), with designated initializers:
//
//   BrowseConfig{.caption = "...", .table = &KATPRIZNANJA,
//                .columns = {{.header = "id", .field = "KAT:ID", .picture = "@n5"}}, ...}
//
// Every member has a default ({} at least), so that an entry leaves out what it does not need.

#include "runtime/data/expression.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/list_model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt::data {
class TableBase;
class View;
} // namespace rt::data

namespace rt::ui {
class Window;
struct Event;
} // namespace rt::ui

namespace pattern {

class Browse;

// Alignments of a column, for short column entries: {.header = "id", ..., .align = right}.
inline constexpr rt::ui::Align left = rt::ui::Align::Left;
inline constexpr rt::ui::Align right = rt::ui::Align::Right;

// How typing in the list finds a row in an order.
enum class LocatorKind : std::uint8_t {
    None,
    Step,        // one character: the next row that begins with it, or the first from it on
    Incremental, // the characters typed so far (up to 30), located as a prefix
    Entry,       // an entry field on the tab; its accepted value is located
    // The characters typed so far narrow the list through the order's filterOf instead of
    // positioning it: kept while the user scrolls, and Backspace still widens an empty list.
    Filter,
};

// Whether typing in the list builds a text of up to 30 characters in this kind of locator.
inline bool typesText(LocatorKind kind) {
    return kind == LocatorKind::Incremental || kind == LocatorKind::Filter;
}

struct BrowseColumn {
    std::string header{};  // "Broj davanja"
    std::string field{};   // the declared field shown ("KAT:MIN")
    std::string picture{}; // display picture ("@n3"); blank shows the value as it reads
    int width = -1;        // list units; -1 as wide as needed
    rt::ui::Align align = rt::ui::Align::Left;
    // The field of the header-click order of this column ("KAT:Min" gives "+KAT:Min" and
    // "-KAT:Min"), when the list sorts by its headers; blank: the column's own field.
    std::string sortField{};
    rt::ui::Align headerAlign = rt::ui::Align::Left;
    bool frozen = false; // stays in place while the list scrolls sideways
};

// The rows that carry one value of a variable in the order key's leading field (the
// donations of one drive). The value in force is remembered: when it changes while the
// order stays, the list starts again from the first row of the new range.
struct BrowseRange {
    std::string field{};                      // the key's leading field ("EVI:ID_AKCIJE")
    std::string filter{};                     // "evi:Id_Akcije = Glo:IdAkcije"
    std::function<rt::data::Value()> value{}; // the variable's current value
};

// An entry field on an order's tab: the entry locator's field, or the field in which an
// incremental locator shows what has been typed.
struct LocatorEntry {
    std::string prompt{};  // "Naziv:"
    std::string picture{}; // "@s150"
    int promptWidth = 40;  // window units
    int width = 160;       // of the entry
};

// One tab of the sheet and the order that it selects.
struct BrowseOrder {
    std::string tab{};       // the tab's text ("ID")
    int number = 1;          // the sort order number that the tab selects
    std::size_t key = 0;     // the key whose order the view takes (and whose values locate)
    std::string orderText{}; // an order text used instead of the key's order; blank for none
    LocatorKind locator = LocatorKind::None;
    // The key field that the locator sets ("KAT:ID"); blank: the key's first field.
    std::string locatorField{};
    std::optional<LocatorEntry> locatorEntry{};
    // The order's first key field is a number: the scroll-bar thumb follows 100 stops
    // between the first and the last row's value.
    bool scrollStops = false;
    std::string filter{}; // a fixed filter of the view in this order; blank for none
    std::optional<BrowseRange> range{};
    // Filters built afresh at every reset and locate of the view (the filter locators of
    // the donor register); blank for none.
    std::function<std::string(const Browse&)> filterOf{};
    std::function<std::string(const Browse&)> sqlFilterOf{};
    // Runs when the order is entered (its tab chosen, or the first display).
    std::function<void(Browse&)> entered{};
};

// A table that the window opens besides the list's own, with the create argument of its
// open-check.
struct WindowTable {
    rt::data::TableBase* table = nullptr;
    std::optional<std::uint8_t> create = 1;
};

struct BrowseConfig {
    std::string caption{};
    std::string listStatus{}; // status-line text of the list
    rt::data::TableBase* table = nullptr;
    std::optional<std::uint8_t> create = 1; // create argument of the table's open-check
    std::vector<WindowTable> otherTables{};
    // The table's name in the read-error message 35; blank: the label in lower case.
    std::string tableText{};
    std::vector<BrowseColumn> columns{};
    // Common headers over neighbouring columns ("Broj darivanja" over two of them).
    std::vector<rt::ui::ListGroup> columnGroups{};
    std::vector<BrowseOrder> orders{}; // one per tab, in the order of the tabs
    bool headerSort = false;           // a double click on a column header sorts by it
    // The report menu section of the print button ("Priznanja"); blank: no print button.
    std::string printSection{};
    std::function<void()> form{}; // the table's form procedure
    // "&Pregled" and its pop-up item; without it the list offers no view of a row.
    bool viewButton = true;
    // A list of rows that nobody changes from the program (the history of changes): no insert,
    // change or delete, by button, key, double click or pop-up item.
    bool readOnly = false;
    // The text of the change button and its pop-up item ("&Izmjena" in some lists).
    std::string changeText = "P&romjena";
    // The pop-up item "&Odabir" (shown disabled unless the list is a pick list).
    bool selectItem = true;
    bool enterByTab = false; // the window runs the Enter-as-Tab keyboard class
    // A window of its own above the window that called it, also when it is no pick list (a
    // list that another window opens on its thread and waits for).
    bool ownWindow = false;

    // A tab per order under the list. Without tabs the window has one order, and its
    // locator entry, if any, stands under the list by itself.
    bool tabs = true;
    // The controls keep their size and place when the window is resized; otherwise they
    // keep their proportions to the window.
    bool fixedLayout = false;

    rt::ui::Rect windowRect{0, 0, 460, 196};
    rt::ui::Rect listRect{4, 20, 452, 110}; // 10 rows

    // ---- hooks for a window's own behaviour ----
    // Declares further controls before the window opens (extra buttons and fields).
    std::function<void(Browse&, rt::ui::Window&)> addControls{};
    // Binds the names that the window's filters use on the view ("Glo:IdAkcije").
    std::function<void(Browse&, rt::data::View&)> bindView{};
    // Offered every event first; true when the window handled it itself.
    std::function<bool(Browse&, const rt::ui::Event&)> takeEvent{};
    // Runs where a list with scroll-bar stops computes them (BRW1::INITIALIZEBROWSE): after
    // the list was filled anew and after every form (the count of the donor register).
    std::function<void(Browse&)> initialize{};
    // Colours of one row of the page, from the row's record (colour columns). Asked once per
    // row: the row keeps its look until the page is filled again.
    std::function<void(const Browse&, const std::byte* record, rt::ui::ListRow& row)> styleRow{};
    // Runs whenever the highlighted row has been put into the record buffer (a new
    // selection, a fill of the page, a locate).
    std::function<void(Browse&)> rowSelected{};
};

} // namespace pattern
