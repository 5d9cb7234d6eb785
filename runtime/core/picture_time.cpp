#include "runtime/core/croatian_case.h"
#include "runtime/core/picture_detail.h"

#include <array>

namespace rt::picture_detail {

int timeStyleWidth(int style) {
    static constexpr std::array<int, 8> widths = {5, 4, 7, 8, 6, 10, 5, 8};
    return widths[static_cast<std::size_t>(style - 1)];
}

std::string formatTime(long long value, const TimePicture& picture) {
    const bool valid = value >= Midnight && value <= LastTimeOfDay;
    if (!valid && picture.blankWhenNoTime) {
        return blanks(timeStyleWidth(picture.style));
    }
    const auto time = static_cast<TimeOfDay>(valid ? value : NoTime);
    const int h = hours(time);
    const int m = minutes(time);
    const int s = seconds(time);
    const int h12 = !valid ? 0 : (h % 12 == 0 ? 12 : h % 12);
    const std::string meridiem = h < 12 ? "AM" : "PM";
    const std::string sep(1, picture.separator);
    const auto first = [&](int number) {
        return picture.zeroFilled ? zeroPadded(number, 2) : blankPadded(number, 2);
    };
    const auto plain = [&](int number) {
        return picture.zeroFilled ? zeroPadded(number, 2) : std::to_string(number);
    };
    const auto two = [](int number) { return zeroPadded(number, 2); };
    switch (picture.style) {
    case 1:
        return first(h) + sep + two(m);
    case 2:
        return first(h) + two(m);
    case 3:
        return first(h12) + sep + two(m) + meridiem;
    case 4:
        return first(h) + sep + two(m) + sep + two(s);
    case 5:
        return first(h) + two(m) + two(s);
    case 6:
        return first(h12) + sep + two(m) + sep + two(s) + meridiem;
    case 7:
        return plain(h) + sep + two(m);
    default:
        return plain(h) + sep + two(m) + sep + two(s);
    }
}

namespace {

// The mark of the half of the day typed after a time; Unknown for any other word there.
enum class HalfDay { None, Morning, Afternoon, Unknown };

// Takes the mark of the half of the day off the end of the tokens.
HalfDay takeHalfDay(std::vector<Token>& tokens) {
    if (tokens.empty() || tokens.back().digits) {
        return HalfDay::None;
    }
    const std::string mark = lower(tokens.back().text);
    tokens.pop_back();
    if (mark == "am" || mark == "a") {
        return HalfDay::Morning;
    }
    if (mark == "pm" || mark == "p") {
        return HalfDay::Afternoon;
    }
    return HalfDay::Unknown;
}

// Digits run together split into hours, minutes and seconds: hmm, hhmm, hmmss, hhmmss
// (minutes and seconds take two digits each); false for more than six digits.
bool splitTimeDigits(std::vector<Token>& tokens) {
    if (tokens.size() != 1 || !tokens.front().digits || tokens.front().text.size() <= 2) {
        return true;
    }
    const std::string digits = tokens.front().text;
    if (digits.size() > 6) {
        return false;
    }
    const std::size_t hourLength = digits.size() % 2 == 0 ? 2 : 1;
    tokens.clear();
    tokens.push_back({digits.substr(0, hourLength), true});
    for (std::size_t at = hourLength; at < digits.size(); at += 2) {
        tokens.push_back({digits.substr(at, 2), true});
    }
    return true;
}

// Hours, minutes and seconds of one to three tokens of at most two digits each.
std::optional<std::array<int, 3>> timeParts(const std::vector<Token>& tokens) {
    if (tokens.empty() || tokens.size() > 3) {
        return std::nullopt;
    }
    std::array<int, 3> parts = {0, 0, 0};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::optional<int> value = numberOf(tokens[i], 2);
        if (!value) {
            return std::nullopt;
        }
        parts[i] = *value;
    }
    return parts;
}

// The hour of the day of an hour typed on a twelve-hour clock (1 to 12), or typed plain.
std::optional<int> hourOfDay(int hour, HalfDay half) {
    if (half == HalfDay::None) {
        return hour;
    }
    if (hour < 1 || hour > 12) {
        return std::nullopt;
    }
    return hour % 12 + (half == HalfDay::Afternoon ? 12 : 0);
}

} // namespace

std::optional<TimeOfDay> readTime(std::string_view shown) {
    const std::string_view trimmed = trimBlanks(shown);
    if (trimmed.empty()) {
        return NoTime;
    }
    std::vector<Token> tokens = tokensOf(trimmed);
    const HalfDay half = takeHalfDay(tokens);
    if (half == HalfDay::Unknown || !splitTimeDigits(tokens)) {
        return std::nullopt;
    }
    const std::optional<std::array<int, 3>> parts = timeParts(tokens);
    const std::optional<int> hour = parts ? hourOfDay((*parts)[0], half) : std::nullopt;
    if (!hour) {
        return std::nullopt;
    }
    const TimeOfDay time = timeOfDay(*hour, (*parts)[1], (*parts)[2]);
    if (time == NoTime) {
        return std::nullopt;
    }
    return time;
}

} // namespace rt::picture_detail
