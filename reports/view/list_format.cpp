#include "reports/view/list_format.h"

#include "reports/view/report_rows.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace reports {

namespace {

char alignLetter(rt::ui::Align align) {
    switch (align) {
    case rt::ui::Align::Right:
    case rt::ui::Align::Decimal:
        return 'R';
    case rt::ui::Align::Center:
        return 'C';
    case rt::ui::Align::Left:
        break;
    }
    return 'L';
}

rt::ui::Align alignOf(char letter) {
    switch (letter) {
    case 'R':
        return rt::ui::Align::Right;
    case 'C':
        return rt::ui::Align::Center;
    default:
        return rt::ui::Align::Left;
    }
}

std::vector<std::string_view> split(std::string_view text, char separator, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

std::string formatText(const std::vector<rt::ui::ListColumn>& columns) {
    std::string text;
    for (const auto& column : columns) {
        if (!text.empty()) {
            text += '|';
        }
        std::string header(rt::clip(column.header));
        std::replace(header.begin(), header.end(), '|', '/');
        text += std::to_string(std::max(column.width, 0));
        text += alignLetter(column.align);
        text += '~';
        text += column.picture;
        text += '~';
        text += header;
    }
    return text;
}

std::vector<rt::ui::ListColumn> parseFormat(std::string_view text) {
    std::vector<rt::ui::ListColumn> columns;
    if (rt::trim(text).empty()) {
        return columns;
    }
    for (const std::string_view entry : split(text, '|', std::string_view::npos)) {
        const auto fields = split(entry, '~', 3);
        rt::ui::ListColumn column;
        const std::string_view size = fields[0];
        column.width = static_cast<int>(rt::valInteger(size));
        column.align = size.empty() ? rt::ui::Align::Left : alignOf(size.back());
        column.picture = fields.size() > 1 ? std::string(fields[1]) : std::string();
        column.header = fields.size() > 2 ? std::string(fields[2]) : std::string();
        columns.push_back(std::move(column));
    }
    return columns;
}

std::string shownCell(std::string_view cell, std::string_view picture) {
    std::optional<rt::Picture> parsed = rt::parsePicture(rt::trim(picture));
    if (!parsed || std::holds_alternative<rt::StringPicture>(*parsed)) {
        return std::string(cell);
    }
    if (auto* date = std::get_if<rt::DatePicture>(&*parsed)) {
        date->zeroFilled = true;
        date->blankWhenNoDate = true;
        if (rt::trim(cell).empty()) {
            return {};
        }
    }
    return rt::format(cell, parsed);
}

std::vector<rt::ui::ListColumn> designedFormat() {
    std::vector<rt::ui::ListColumn> columns;
    for (int k = 0; k < shownColumns; ++k) {
        rt::ui::ListColumn column;
        column.header = "A" + std::to_string(k + 1);
        column.width = 22;
        column.picture = "@s" + std::to_string(listFieldWidth(k));
        columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace reports
