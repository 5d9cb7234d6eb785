/*
 * Divides the range of a text key into 100 scroll-bar stops. PrepareTextStops fills the shared QX
 * with the sort characters the flags choose, the root the lowest and highest keys share, and the
 * next four characters of each as numbers in base alphabet size plus one. NextTextStop must follow
 * it: each call takes the next step from 0 to 99 and turns a value between the two back into
 * characters after the root. thumbFor places a key among the stops.
 */
#include "generator/text_stops.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <algorithm>

namespace generator {

TextStopState QX;

namespace {

// Backquote, exclamation mark, double quote, the pound sign, dollar, percent, caret,
// ampersand, asterisk, both parentheses, apostrophe, hyphen, equals sign, underscore, plus,
// both square brackets, hash, semicolon, tilde, at sign, colon, slash, full stop, comma,
// question mark, backslash, vertical bar and the blank.
constexpr std::string_view overrideCharacters = "`!\"\xA3$%^&*()'-=_+][#;~@:/.,?\\| ";

constexpr std::string_view numericCharacters = "0123456789";

// Cuts to length and fills up with blanks, so the result is always exactly length characters.
std::string padded(std::string_view text, std::size_t length) {
    std::string result(rt::sub(text, 1, static_cast<long long>(length)));
    result.resize(length, ' ');
    return result;
}

// The position (1-based) of `c` among the sort characters; 0 when it is none of them.
std::int32_t sortPosition(char c) {
    const std::string_view sorts = rt::sub(QX.SORTCHARACTERS.view(), 1, QX.SORTCHARACTERCOUNT);
    const std::size_t found = sorts.find(c);
    // Position 0 stands both for a character outside the alphabet and for no character at all.
    return found == std::string_view::npos ? 0 : static_cast<std::int32_t>(found) + 1;
}

std::int32_t valueOf(std::string_view text) {
    const std::int32_t base = QX.SORTCHARACTERCOUNT + 1;
    const std::size_t length = rt::len(text);
    std::int32_t value = 0;
    // Example with base b, A at position 1 and B at 2: AB gives ((1*b+2)*b+0)*b+0.
    for (std::size_t position = 1; position <= 4; ++position) {
        value = value * base + (length < position ? 0 : sortPosition(text[position - 1]));
    }
    return value;
}

} // namespace

void AddStopChar(char c) {
    if (QX.SORTCHARACTERCOUNT >= 255) {
        return;
    }
    // Rebuilt from the counted characters only, so nothing else the field holds is kept.
    std::string sorts(rt::sub(QX.SORTCHARACTERS.view(), 1, QX.SORTCHARACTERCOUNT));
    sorts += c;
    QX.SORTCHARACTERS = sorts;
    ++QX.SORTCHARACTERCOUNT;
}

void PrepareTextStops(int keyLength, int flags, int lettersOnly, std::string_view lowest,
                      std::string_view highest) {
    if (lettersOnly != 0) {
        // Any non-zero lettersOnly replaces all flags with 1, dropping digits and punctuation.
        flags = 1;
    }
    QX = TextStopState{};
    // Codes run upward and each is added at most once, so a character's position in the alphabet
    // follows its code.
    for (int code = 1; code <= 255; ++code) {
        const char c = static_cast<char>(code);
        const bool digit = numericCharacters.find(c) != std::string_view::npos;
        if ((flags & 4) != 0 && digit) {
            AddStopChar(c);
        } else if ((flags & 2) != 0 && overrideCharacters.find(c) != std::string_view::npos) {
            AddStopChar(c);
        } else if ((flags & 1) != 0 && rt::isLetter(c) && (rt::isUpper(c) || (flags & 8) != 0)) {
            AddStopChar(c);
        }
    }
    const auto n = static_cast<std::size_t>(std::max(keyLength, 0));
    const std::string low = padded(lowest, n);
    std::string high = padded(highest, n);
    if (rt::len(high) < n && QX.SORTCHARACTERCOUNT > 0) {
        // Lengthened so that the high value stays at or above the highest key.
        const char last =
            QX.SORTCHARACTERS.view()[static_cast<std::size_t>(QX.SORTCHARACTERCOUNT - 1)];
        const std::size_t copies = n + 1 > 255 ? n + 1 - 255 : 0;
        high = padded(std::string(rt::clip(high)) + std::string(copies, last), n);
    }
    // Example: low ANA and high ANTE agree on A and N, so i ends at 3, the root is AN, and the
    // strings below become 'A   ' and 'TE  '.
    std::size_t i = 1;
    while (i <= n && low[i - 1] == high[i - 1]) {
        ++i;
    }
    QX.STRINGROOTLEN = static_cast<std::int32_t>(i - 1);
    QX.STRINGROOT = std::string_view(low).substr(0, i - 1);
    std::string lowString = padded(rt::sub(low, static_cast<long long>(i), 4), 4);
    std::string highString = padded(rt::sub(high, static_cast<long long>(i), 4), 4);
    // Upper-cased when only capitals are sort characters, so lower-case key letters still find a
    // position.
    if ((flags & 1) != 0 && (flags & 8) == 0) {
        lowString = rt::upper(lowString);
        highString = rt::upper(highString);
    }
    QX.LOWSTRING = lowString;
    QX.HIGHSTRING = highString;
    QX.LOWVALUE = valueOf(QX.LOWSTRING.view());
    QX.HIGHVALUE = valueOf(QX.HIGHSTRING.view());
    // Integer division over the 99 gaps; because it truncates, step 99 takes HIGHSTRING itself.
    QX.STEPVALUE = (QX.HIGHVALUE - QX.LOWVALUE) / 99;
    QX.CURRENTSTEP = 0;
}

std::string NextTextStop() {
    const std::int32_t k = QX.CURRENTSTEP++;
    std::string body;
    if (k == 0) {
        body = QX.LOWSTRING.str();
    } else if (k == 99) {
        body = QX.HIGHSTRING.str();
    } else {
        const std::int32_t base = QX.SORTCHARACTERCOUNT + 1;
        std::int32_t value = QX.LOWVALUE + QX.STEPVALUE * k;
        // Peels off four base digits, least significant first, inserting each in front; a digit 0
        // has no character, so it takes position 1, the lowest sort character.
        for (int digit = 0; digit < 4; ++digit) {
            std::int32_t d = value % base;
            if (d < 0) {
                d += base;
            }
            value = (value - d) / base;
            const std::int32_t position = std::max(d, 1);
            const char c = QX.SORTCHARACTERCOUNT > 0
                               ? QX.SORTCHARACTERS.view()[static_cast<std::size_t>(position - 1)]
                               : ' ';
            body.insert(body.begin(), c);
        }
    }
    return std::string(rt::sub(QX.STRINGROOT.view(), 1, QX.STRINGROOTLEN)) + body;
}

std::vector<std::string> textStops(std::string_view first, std::string_view last) {
    PrepareTextStops(50, 1, 0, first, last);
    std::vector<std::string> stops;
    for (int i = 0; i < 100; ++i) {
        stops.push_back(padded(NextTextStop(), 50));
    }
    return stops;
}

int thumbFor(const std::vector<std::string>& stops, std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (rt::compareClipped(stops[i], wanted) >= 0) {
            // Example: a name that stop 5 is the first to reach returns 6; the first stop gives 0,
            // and a name above every stop gives 100.
            return i == 0 ? 0 : static_cast<int>(i) + 1;
        }
    }
    return 100;
}

} // namespace generator
