#include "reports/view/spreadsheet_cells.h"

#include "runtime/automation/cell_format.h"
#include "runtime/automation/number_shape.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace reports {

namespace {

constexpr std::string_view standardDateFormat = "dd.mm.yyyy";
constexpr std::string_view textFormat = "@";

// A number as a spreadsheet takes it from a typed entry: an optional minus, digits and an
// optional decimal point with digits; no leading zero before further digits (an OIB or a
// postal code stays text) and at most 15 digits.
// Stricter on purpose than the entry rule of the spreadsheet's automation (cell_entry.cpp),
// which follows formula notation: a list's values are the office's data as shown, so a plus
// sign (a mobile number "+385911234567"), an exponent (a code such as "12E4") or a point with
// no digits after it keep the cell text, where that rule would turn them into numbers and
// lose what the list showed.
bool plainNumber(std::string_view text) {
    const rt::automation::NumberShape shape = rt::automation::numberShape(text);
    return shape.complete && shape.sign != '+' && !shape.exponent && !shape.leadingZero &&
           (!shape.point || shape.decimals > 0) && shape.allDigits() > 0 && shape.allDigits() <= 15;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The day a date column's cell holds: its day number, or the date it shows read back through
// the picture; nothing when it holds neither.
std::optional<rt::DayNumber> dayOf(std::string_view text, std::string_view picture) {
    if (allDigits(text)) {
        if (text.size() > 9) {
            return std::nullopt;
        }
        return static_cast<rt::DayNumber>(std::stol(std::string(text)));
    }
    return rt::deformatDate(text, picture);
}

// The number format of the digits a picture shows for 3 February 2001.
std::optional<std::string> dateCode(std::string_view digits) {
    if (digits == "2001") {
        return "yyyy";
    }
    if (digits == "01") {
        return "yy";
    }
    if (digits == "02") {
        return "mm";
    }
    if (digits == "2") {
        return "m";
    }
    if (digits == "03") {
        return "dd";
    }
    if (digits == "3") {
        return "d";
    }
    return std::nullopt;
}

SpreadsheetCell textCell(std::string_view cell) {
    return {SpreadsheetCell::Kind::text, std::string(cell), std::string(textFormat)};
}

bool isNumberPicture(std::string_view picture) {
    const std::string_view p = rt::trim(picture);
    return p.size() >= 2 && p[0] == '@' &&
           std::string_view("nNeE").find(p[1]) != std::string_view::npos;
}

SpreadsheetCell dateCell(std::string_view trimmed, std::string_view picture) {
    const std::string datePicture(rt::trim(picture));
    const auto day = dayOf(trimmed, datePicture);
    if (!day) {
        return textCell(trimmed);
    }
    if (*day == rt::NoDate) {
        return {};
    }
    if (!rt::isValidDate(*day)) {
        return textCell(trimmed);
    }
    const double serial =
        rt::automation::serialFromDate(rt::year(*day), rt::month(*day), rt::day(*day));
    // Serials before 1 March 1900 count the calendar's fictitious 29 February.
    if (serial < 61) {
        return textCell(rt::trim(rt::format(*day, datePicture)));
    }
    char text[24];
    std::snprintf(text, sizeof text, "%.0f", serial);
    return {SpreadsheetCell::Kind::date, text, dateNumberFormat(datePicture)};
}

} // namespace

ColumnType columnType(const QxispisRecord& layout, int column) {
    const auto k = static_cast<std::size_t>(column);
    const std::string_view picture = rt::clip(layout.COLPICTURE[k].view());
    if (isDatePicture(picture)) {
        return ColumnType::date;
    }
    if (isNumberPicture(picture) || rt::clip(layout.COLPOZ[k].view()) == "R" ||
        rt::clip(layout.COLSUM[k].view()) == "1") {
        return ColumnType::number;
    }
    return ColumnType::text;
}

bool isDatePicture(std::string_view picture) {
    const std::string_view p = rt::trim(picture);
    return p.size() >= 2 && p[0] == '@' && (p[1] == 'd' || p[1] == 'D');
}

std::string dateNumberFormat(std::string_view picture) {
    if (!isDatePicture(picture)) {
        return std::string(standardDateFormat);
    }
    const std::string shown(
        rt::trim(rt::format(rt::dayNumberOf(2001, 2, 3), std::string(rt::trim(picture)))));
    std::string format;
    for (std::size_t i = 0; i < shown.size();) {
        if (std::isdigit(static_cast<unsigned char>(shown[i])) != 0) {
            std::size_t end = i;
            while (end < shown.size() &&
                   std::isdigit(static_cast<unsigned char>(shown[end])) != 0) {
                ++end;
            }
            const auto code = dateCode(std::string_view(shown).substr(i, end - i));
            if (!code) {
                return std::string(standardDateFormat);
            }
            format += *code;
            i = end;
        } else if (std::string_view("./- ").find(shown[i]) != std::string_view::npos) {
            format += shown[i++];
        } else {
            return std::string(standardDateFormat);
        }
    }
    return format.find('y') == std::string::npos ? std::string(standardDateFormat) : format;
}

SpreadsheetCell spreadsheetCell(std::string_view cell, ColumnType type, std::string_view picture) {
    const std::string_view trimmed = rt::trim(cell);
    if (trimmed.empty()) {
        return {};
    }
    switch (type) {
    case ColumnType::date:
        return dateCell(trimmed, picture);
    case ColumnType::number:
        if (plainNumber(trimmed)) {
            // Written as it stands: a cell formatted as text keeps it so, any other takes the
            // number.
            return {SpreadsheetCell::Kind::number, std::string(trimmed), {}};
        }
        break;
    case ColumnType::text:
        break;
    }
    return textCell(trimmed);
}

} // namespace reports
