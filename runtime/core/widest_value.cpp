/*
 * Finds the widest text a picture shows by formatting sample values through it, choosing the
 * samples by the picture's kind, then trimming spaces at both ends. An unparsable picture, a text
 * picture longer than longestCodePicture, or a result that is all blanks gives no value.
 */
#include "runtime/core/widest_value.h"

#include "runtime/core/picture.h"

#include <algorithm>

namespace rt {

namespace {

std::string longest(const std::string& a, const std::string& b) {
    return b.size() > a.size() ? b : a;
}

std::string widestNumber(const NumberPicture& number, std::string_view picture) {
    const bool signs = number.leadingSign != 0 || number.trailingSign != 0;
    std::string widest;
    long long nines = 0;
    // Tries all-nines values of 1 to 18 digits (9, 99, 999 and so on, all within a long long),
    // negated when the picture has a sign, and keeps the last result before the first one
    // containing '#'.
    for (int digits = 1; digits <= 18; ++digits) {
        nines = nines * 10 + 9;
        const std::string shown = formatInteger(signs ? -nines : nines, picture);
        if (shown.find('#') != std::string::npos) {
            break;
        }
        widest = shown;
    }
    return widest;
}

std::string widestDate(std::string_view picture) {
    std::string widest;
    for (int month = 1; month <= 12; ++month) {
        // Every month has a day 28, so each month is tried and the longest result is kept, which
        // gives the longest month name where the picture shows names.
        widest = longest(widest, format(date(month, 28, 2026), picture));
    }
    return widest;
}

std::string widestTime(std::string_view picture) {
    // Both candidates have two-digit minutes and seconds; the two hours are formatted and the
    // longer result is kept.
    return longest(format(timeOfDay(23, 58, 58), picture), format(timeOfDay(12, 58, 58), picture));
}

} // namespace

std::optional<std::string> widestValue(std::string_view picture) {
    const auto parsed = parsePicture(picture);
    if (!parsed) {
        return std::nullopt;
    }
    std::string widest;
    switch (pictureKind(picture)) {
    case PictureKind::Number:
        widest = widestNumber(std::get<NumberPicture>(*parsed), picture);
        break;
    case PictureKind::Date:
        widest = widestDate(picture);
        break;
    case PictureKind::Time:
        widest = widestTime(picture);
        break;
    case PictureKind::Pattern: {
        const std::string& places = std::get<PatternPicture>(*parsed).pattern;
        // Counts the places a digit can fill ('#' and '<') and fills each with a 9; for example, a
        // pattern with five such places is formatted from "99999".
        const auto digits = std::count_if(places.begin(), places.end(),
                                          [](char c) { return c == '#' || c == '<'; });
        widest =
            format(std::string_view(std::string(static_cast<std::size_t>(digits), '9')), picture);
        break;
    }
    case PictureKind::Text: {
        const int width = pictureWidth(*parsed);
        // A text wider than 13 counts as a long text, which has no widest value.
        if (width > longestCodePicture) {
            return std::nullopt;
        }
        widest.assign(static_cast<std::size_t>(width), '9');
        break;
    }
    }
    // Padding from formatting is cut at both ends; for example, "  -999 " becomes "-999".
    const auto from = widest.find_first_not_of(' ');
    if (from == std::string::npos) {
        return std::nullopt;
    }
    return widest.substr(from, widest.find_last_not_of(' ') - from + 1);
}

} // namespace rt
