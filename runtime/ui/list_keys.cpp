/*
 * Turns navigation keys into list behaviour shared by all backends. immediateListScroll maps a key
 * to a scroll event, listRowAfterKey computes the newly selected row, and dropListRowForCharacter
 * finds the next row beginning with a typed character. None of them changes the list.
 */
#include "runtime/ui/list_keys.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"

#include <algorithm>

namespace rt::ui {

std::optional<EventKind> immediateListScroll(int code) {
    // Ctrl changes the result only for PgUp and PgDn; Shift and Alt are ignored.
    const bool ctrl = key::hasCtrl(code);
    switch (key::base(code)) {
    case key::up:
        return EventKind::ScrollUp;
    case key::down:
        return EventKind::ScrollDown;
    case key::pgUp:
        return ctrl ? EventKind::ScrollTop : EventKind::PageUp;
    case key::pgDn:
        return ctrl ? EventKind::ScrollBottom : EventKind::PageDown;
    case key::home:
        return EventKind::ScrollTop;
    case key::end:
        return EventKind::ScrollBottom;
    default:
        return std::nullopt;
    }
}

std::optional<int> listRowAfterKey(int code, int selected, int rows, int page) {
    const bool ctrl = key::hasCtrl(code);
    page = std::max(1, page);
    // With no row selected the count starts from row 1, so Down then selects row 2.
    int row = std::max(1, selected);
    switch (key::base(code)) {
    case key::up:
        --row;
        break;
    case key::down:
        ++row;
        break;
    case key::pgUp:
        row = ctrl ? 1 : row - page;
        break;
    case key::pgDn:
        row = ctrl ? rows : row + page;
        break;
    case key::home:
        row = 1;
        break;
    case key::end:
        row = rows;
        break;
    default:
        return std::nullopt;
    }
    // Example: with row 15 of 20 selected and a page of 8, PgDn gives 23, which is clamped to 20.
    // An empty list still yields row 1.
    return std::clamp(row, 1, std::max(1, rows));
}

std::optional<int> dropListRowForCharacter(const ListState& list, char character) {
    const int rows = static_cast<int>(list.rows.size());
    const auto column = static_cast<std::size_t>(std::max(1, list.valueColumn));
    const char wanted = rt::upperChar(character);
    // With 0 rows the loop does not run, so the modulo below never divides by zero. With row 3 of
    // 5 selected, the steps visit rows 4, 5, 1, 2 and 3, ending at the selected row itself.
    for (int step = 1; step <= rows; ++step) {
        const int row = (std::max(0, list.selected) + step - 1) % rows + 1;
        const auto& cells = list.rows[static_cast<std::size_t>(row - 1)].cells;
        if (column > cells.size()) {
            continue;
        }
        // Rows lacking the value column were skipped above; here leading and trailing blanks are
        // trimmed before the first character is compared.
        const std::string_view shown = rt::trim(cells[column - 1].text);
        if (!shown.empty() && rt::upperChar(shown.front()) == wanted) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace rt::ui
