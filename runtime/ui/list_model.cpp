#include "runtime/ui/list_model.h"

#include <algorithm>
#include <memory>

namespace rt::ui {

ListSource itemsSource(std::string_view items) {
    auto rows = std::make_shared<std::vector<ListRow>>();
    if (!items.empty()) {
        std::size_t start = 0;
        while (true) {
            const auto bar = items.find('|', start);
            const auto item = items.substr(
                start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
            rows->push_back(ListRow{}.cell(std::string(item)));
            if (bar == std::string_view::npos) {
                break;
            }
            start = bar + 1;
        }
    }
    return ListSource{[rows] { return rows->size(); },
                      [rows](std::size_t position) { return rows->at(position - 1); }};
}

int visibleItems(int height, bool header) noexcept {
    const int usable = height - (header ? listHeaderHeight : 0);
    return std::max(1, usable / listRowHeight);
}

} // namespace rt::ui
