/*
 * Validates an OIB by the ISO 7064 MOD 11,10 check digit over its first ten characters, telling
 * the user why it fails when asked to.
 */
#include "services/donor_rules/koib.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

#include <string>

namespace {

void tell(const std::string& text) {
    rt::ui::message(text, "Kontrola", rt::ui::Icon::Stop);
}

} // namespace

int oibCheckDigit(const int (&digits)[10]) {
    // The running value starts at 10. Each step adds the digit mod 10, reads 0 as 10, doubles it
    // and takes mod 11.
    int value = 10;
    for (const int digit : digits) {
        value = (value + digit) % 10;
        if (value == 0) {
            value = 10;
        }
        value = value * 2 % 11;
    }
    // A final value of 1 would give 10, which counts as 0.
    const int check = 11 - value;
    return check == 10 ? 0 : check;
}

std::int32_t KOIB(std::string_view oib, std::int32_t tellUser) {
    const std::size_t length = rt::trim(oib).size();
    if (length < 11) {
        if (tellUser == 1) {
            tell(rt::utf8ToCp1250("OIB nije upisan cijeli |Dužina OIB-a treba biti 11 "
                                  "znamenki|Upisano je  ") +
                 rt::numberText(static_cast<long long>(length)));
        }
        return 1;
    }
    // At least 11 characters remain after trimming, so the text as passed has 11 as well.
    int digits[10];
    for (std::size_t i = 0; i < 10; ++i) {
        const char c = oib[i];
        digits[i] = c >= '0' && c <= '9' ? c - '0' : 0;
    }
    const char expected = static_cast<char>('0' + oibCheckDigit(digits));
    if (oib[10] == expected) {
        return 0;
    }
    // A text that is too short and a wrong check digit both answer 1; any tellUser other than 1
    // keeps both silent.
    if (tellUser == 1) {
        tell("Kontrolna znamenka je neispravna. |Unesite ponovno OIB " + std::string(oib));
    }
    return 1;
}
