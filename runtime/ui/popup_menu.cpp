/*
 * Turns a "|" list of menu items into PopupItem records and puts them to the user through ask as a
 * pop-up request, answering the position of the chosen item.
 */
#include "runtime/ui/popup_menu.h"

#include "runtime/ui/request_wait.h"

namespace rt::ui {

std::vector<PopupItem> parsePopupItems(std::string_view items) {
    std::vector<PopupItem> parsed;
    int position = 0;
    std::size_t start = 0;
    // The "<=" lets an empty list, or a list ending in "|", still yield one last empty item; the
    // loop otherwise ends at the break once no bar is left.
    while (start <= items.size()) {
        const auto bar = items.find('|', start);
        std::string_view text = items.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        PopupItem item;
        if (text == "-") {
            item.separator = true;
        } else {
            // Each mark is taken at most once, in any order, and never as the last character. So
            // "~+Save" is disabled and checked, a lone "+" stays as the text "+", and "~~X" is
            // disabled with the text "~X".
            bool marked = true;
            while (marked && text.size() > 1) {
                marked = false;
                if (text.front() == '~' && item.enabled) {
                    item.enabled = false;
                    marked = true;
                } else if ((text.front() == '+' || text.front() == '-') && !item.checkable) {
                    item.checkable = true;
                    item.checked = text.front() == '+';
                    marked = true;
                }
                if (marked) {
                    text.remove_prefix(1);
                }
            }
            item.text = std::string(text);
            // Separators get no position, so "A|-|B" gives positions 1, 0 and 2.
            item.position = ++position;
        }
        parsed.push_back(std::move(item));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return parsed;
}

int popup(std::string_view items) {
    return ask(PopupSpec{parsePopupItems(items)}).choice;
}

} // namespace rt::ui
