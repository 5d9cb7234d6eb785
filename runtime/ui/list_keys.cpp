#include "runtime/ui/list_keys.h"

#include "runtime/ui/keys.h"

#include <algorithm>

namespace rt::ui {

std::optional<EventKind> immediateListScroll(int code) {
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
    return std::clamp(row, 1, std::max(1, rows));
}

} // namespace rt::ui
