/*
 * Converts between dates and the spreadsheet's serial numbers and shows numbers in its number
 * formats. Serials count days from epoch1899, with the spreadsheet's 29 February 1900 counted in,
 * and their fractions are the time of day. formatNumber takes a format's first section and does
 * one of three things. It shows the number plainly, or walks the section as a date format
 * (literals, then runs of one letter), or reads it as a fixed format (prefix, digit places,
 * suffix). A fixed format writes the number with a decimal comma and, where asked, dots between
 * thousands.
 */
#include "runtime/automation/cell_format.h"

#include "runtime/automation/value.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace rt::automation {

namespace {

// Days from 1 January 1970 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March so that a leap day falls at the end of a year, then splits them into
    // 400-year eras; civilFromDays runs the same scheme backwards.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Serial days are day counts from this date, before the shift for 1900's extra day.
const long long epoch1899 = daysFromCivil(1899, 12, 30);

std::string twoDigits(int value) {
    char buffer[8];
    // %02d pads to two digits but never cuts: 7 gives "07", and 2024 stays "2024".
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

void timeParts(double serial, int& hours, int& minutes, int& seconds) {
    // floor keeps the fraction in [0, 1) for negative serials too; 0.5 is 43200 seconds, that is
    // 12:00:00.
    double fraction = serial - std::floor(serial);
    long long total = std::llround(fraction * 86400.0);
    // A fraction that rounds up to a whole day stays at 23:59:59, so the day part is not moved.
    if (total >= 86400) {
        total = 86399;
    }
    hours = static_cast<int>(total / 3600);
    minutes = static_cast<int>(total / 60 % 60);
    seconds = static_cast<int>(total % 60);
}

std::string firstSection(std::string_view format) {
    std::string section;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '"') {
            // A semicolon inside quotes is text and the first unquoted one ends the section, so
            // "0.00;-0.00" gives "0.00"; quote marks are kept.
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            break;
        }
        section += c;
    }
    return section;
}

// The date and time of day of a serial.
struct SerialParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

SerialParts serialParts(double serial) {
    SerialParts parts;
    dateFromSerial(serial, parts.year, parts.month, parts.day);
    timeParts(serial, parts.hours, parts.minutes, parts.seconds);
    return parts;
}

// One digit or more for a run of one letter, two digits for a longer run.
std::string partNumber(int value, std::size_t run) {
    // 7 shows as "7" for a run of one letter and as "07" for any longer run.
    return run == 1 ? std::to_string(value) : twoDigits(value);
}

// The count of the letters at `i` that are the same, whatever their case.
std::size_t runLength(const std::string& format, std::size_t i) {
    const char lower = static_cast<char>(format[i] | 0x20);
    std::size_t run = 1;
    while (i + run < format.size() && (format[i + run] | 0x20) == lower) {
        ++run;
    }
    return run;
}

// A quoted text, an escaped character or a code in brackets at `i`: what it shows is added to
// `out`, and the answer is where the format goes on; none where no such thing stands at `i`.
std::optional<std::size_t> literalAt(const std::string& format, std::size_t i, std::string& out) {
    const char c = format[i];
    if (c == '"') {
        const std::size_t close = format.find('"', i + 1);
        // An unclosed quote takes the rest of the format, and the quote marks themselves never
        // show.
        out += format.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        return close == std::string::npos ? format.size() : close + 1;
    }
    if (c == '\\' && i + 1 < format.size()) {
        out += format[i + 1];
        return i + 2;
    }
    if (c == '[') {
        // A bracketed code shows nothing, and an unclosed one ends the format.
        const std::size_t close = format.find(']', i);
        return close == std::string::npos ? format.size() : close + 1;
    }
    return std::nullopt;
}

// "m" right after hours or right before seconds stands for minutes, else for the month.
bool meansMinutes(const std::string& format, std::size_t after, bool afterHours) {
    std::size_t next = after;
    while (next < format.size() && (format[next] == ':' || format[next] == ' ')) {
        ++next;
    }
    // Spaces and colons in between are skipped, so "mm:ss" and "mm ss" both read minutes.
    const bool beforeSeconds = next < format.size() && (format[next] | 0x20) == 's';
    return afterHours || beforeSeconds;
}

// What a run of one letter at `i` shows; `afterHours` tells whether hours came last.
std::string runText(const std::string& format, std::size_t i, std::size_t run,
                    const SerialParts& parts, bool& afterHours) {
    const char c = format[i];
    switch (static_cast<char>(c | 0x20)) {
    case 'y':
        // "y" and "yy" show the last two digits of the year; longer runs show the whole year.
        return run <= 2 ? twoDigits(parts.year % 100) : std::to_string(parts.year);
    case 'd':
        return partNumber(parts.day, run);
    case 'h':
        afterHours = true;
        return partNumber(parts.hours, run);
    case 's':
        return partNumber(parts.seconds, run);
    case 'm':
        if (meansMinutes(format, i + run, afterHours)) {
            // Minutes end the claim of the hours, so a later "m" is a month again unless seconds
            // follow it.
            afterHours = false;
            return partNumber(parts.minutes, run);
        }
        return partNumber(parts.month, run);
    default:
        // Any other character, such as a separator, shows as itself, as often as it is repeated.
        return std::string(run, c);
    }
}

std::string formatDate(double serial, const std::string& format) {
    const SerialParts parts = serialParts(serial);
    std::string out;
    bool afterHours = false;
    // Example: serial 61 with "dd.mm.yyyy" shows "01" for "dd", then "." itself. "mm" has no hours
    // before it and no seconds after it, so it shows the month "03", and "yyyy" shows "1900",
    // giving "01.03.1900".
    for (std::size_t i = 0; i < format.size();) {
        if (const std::optional<std::size_t> next = literalAt(format, i, out)) {
            i = *next;
            continue;
        }
        const std::size_t run = runLength(format, i);
        out += runText(format, i, run, parts, afterHours);
        i += run;
    }
    return out;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A dot goes before each digit that starts a group of three counted from the right:
        // "1234567" gives "1.234.567".
        if (i > 0 && (count - i) % 3 == 0) {
            out += '.';
        }
        out += digits[i];
    }
    return out;
}

// What a number format asks for: the texts before and after the digits, the places after
// the point, whether thousands are grouped and whether the number shows as a percent.
struct FixedFormat {
    std::string prefix;
    std::string suffix;
    int decimals = 0;
    bool percent = false;
    bool thousands = false;
    bool seenDigit = false;
    bool inDecimals = false;
};

bool isNumberPlace(char c) {
    return c == '0' || c == '#' || c == '?' || c == '.' || c == ',' || c == '%';
}

// Characters that only lay a number out (an escape, a blank as wide as the next character,
// a fill, a colour in brackets): nothing of them shows.
bool onlyLaysOut(char c) {
    return c == '\\' || c == '_' || c == '*' || c == '[' || c == ']';
}

void takeNumberPlace(char c, FixedFormat& fixed) {
    if (c == '%') {
        fixed.percent = true;
        fixed.suffix += '%';
    } else if (c == '.') {
        fixed.inDecimals = true;
    } else if (c == ',') {
        // A comma asks for grouping only before the decimal point.
        fixed.thousands = fixed.thousands || !fixed.inDecimals;
    } else {
        fixed.seenDigit = true;
        // Each digit place after the point adds one decimal: "#,##0.00" has 2, with grouping.
        fixed.decimals += fixed.inDecimals ? 1 : 0;
    }
}

FixedFormat fixedFormatOf(const std::string& format) {
    FixedFormat fixed;
    bool quoted = false;
    // Quote marks toggle quoted text and never show. Other characters, quoted digit places among
    // them, are text: before the first digit place they go to the prefix, after it to the suffix.
    for (const char c : format) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && isNumberPlace(c)) {
            takeNumberPlace(c, fixed);
        } else if (!onlyLaysOut(c)) {
            (fixed.seenDigit ? fixed.suffix : fixed.prefix) += c;
        }
    }
    return fixed;
}

// The digits of a number without its sign, with a decimal comma and grouped thousands.
std::string fixedDigits(double value, const FixedFormat& fixed) {
    char buffer[64];
    // Formatting the absolute value leaves the sign to formatFixed: 1234.5 with "#,##0.00" becomes
    // "1234.50" and then "1.234,50".
    std::snprintf(buffer, sizeof buffer, "%.*f", fixed.decimals, std::fabs(value));
    const std::string text = buffer;
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    const std::string fraction =
        point == std::string::npos ? std::string() : text.substr(point + 1);
    if (fixed.thousands) {
        whole = groupThousands(whole);
    }
    return whole + (fraction.empty() ? "" : "," + fraction);
}

std::string formatFixed(double number, const std::string& format) {
    const FixedFormat fixed = fixedFormatOf(format);
    // A format with no digit place shows only its texts, not the number.
    if (!fixed.seenDigit) {
        return fixed.prefix + fixed.suffix;
    }
    // "0%" shows 0.25 as "25%"; the percent sign was already put in the suffix.
    const double value = fixed.percent ? number * 100.0 : number;
    const std::string result = fixedDigits(value, fixed);
    // The minus goes before the prefix, and only when a digit other than zero shows: -0.001 with
    // "0.00" shows "0,00".
    const bool allZero = result.find_first_not_of("0,.") == std::string::npos;
    return (value < 0 && !allZero ? "-" : "") + fixed.prefix + result + fixed.suffix;
}

} // namespace

double serialFromDate(int year, int month, int day) {
    // Example: 28 February 1900 is 60 days after epoch1899 and gets serial 59, while 1 March 1900
    // is 61 days after and keeps 61. This leaves serial 60 for the spreadsheet's 29 February 1900.
    const long long days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - epoch1899;
    // Serials before 1 March 1900 are one lower: the spreadsheet counts 29 February 1900.
    return static_cast<double>(days < 61 ? days - 1 : days);
}

void dateFromSerial(double serial, int& year, int& month, int& day) {
    long long whole = static_cast<long long>(std::floor(serial));
    // Serial 60 is the 29 February 1900 that the spreadsheet counts, which the civil calendar has
    // no day for.
    if (whole == 60) {
        year = 1900;
        month = 2;
        day = 29;
        return;
    }
    // Below 60 the count is raised by one to undo the shift of serialFromDate: serial 1 becomes 2
    // days after epoch1899, that is 1 January 1900.
    if (whole < 60) {
        ++whole;
    }
    civilFromDays(whole + epoch1899, year, month, day);
}

bool isDateFormat(std::string_view format) {
    const std::string section = firstSection(format);
    bool quoted = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        // Elapsed-time codes such as "[h]" make a date format. Other bracketed codes, such as a
        // colour, are skipped, and an unclosed bracket means the section is no date format.
        if (c == '[') {
            const std::size_t close = section.find(']', i);
            if (close == std::string::npos) {
                return false;
            }
            const std::string inside = section.substr(i + 1, close - i - 1);
            if (inside == "h" || inside == "hh" || inside == "m" || inside == "mm" ||
                inside == "s" || inside == "ss") {
                return true;
            }
            i = close;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        // Any unquoted, unescaped d, m, y, h or s, in either case, makes the section a date
        // format: "dd.mm.yyyy" is one, "#,##0.00" is not.
        if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') {
            // "General" holds no date part: its letters are skipped as a word.
            if (section.compare(i, 7, "General") == 0 || section.compare(i, 7, "general") == 0) {
                i += 6;
                continue;
            }
            return true;
        }
    }
    return false;
}

std::string dateValueText(double serial) {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    timeParts(serial, hours, minutes, seconds);
    const std::string time = twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    // A serial from 0 up to 1 is a time alone: 0.5 gives "12:00:00". Serial 61 gives "01.03.1900"
    // without a time, and 61.5 gives "01.03.1900 12:00:00".
    if (serial < 1 && serial >= 0) {
        return time;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    dateFromSerial(serial, year, month, day);
    std::string date = twoDigits(day) + "." + twoDigits(month) + "." + std::to_string(year);
    if (hours == 0 && minutes == 0 && seconds == 0) {
        return date;
    }
    return date + " " + time;
}

std::string formatNumber(double number, std::string_view format) {
    const std::string section = firstSection(format);
    // An empty, General or text ("@") format shows the number as Value::numberText writes it.
    if (section.empty() || section == "General" || section == "general" || section == "@") {
        return Value::numberText(number);
    }
    // Date formats are tested first, so a section with an unquoted date letter is never read as a
    // fixed format.
    if (isDateFormat(section)) {
        return formatDate(number, section);
    }
    return formatFixed(number, section);
}

std::string builtinNumberFormat(int id) {
    // Ids not listed answer "General", as id 0 does.
    switch (id) {
    case 0:
        return "General";
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 14:
        return "dd.mm.yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "dd.mm.yyyy h:mm";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

} // namespace rt::automation
