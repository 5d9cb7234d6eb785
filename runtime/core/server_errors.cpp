#include "runtime/core/server_errors.h"

#include "runtime/core/cp1250.h"

#include <array>
#include <utility>

namespace rt {

namespace {

// The text between the quotes that follow `after` in `text` ("... for key 'K'"), or nothing.
std::optional<std::string_view> quotedAfter(std::string_view text, std::string_view after) {
    const std::size_t at = text.find(after);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t open = at + after.size();
    const std::size_t close = text.rfind('\'');
    if (close == std::string_view::npos || close <= open) {
        return std::nullopt;
    }
    return text.substr(open, close - open);
}

std::string duplicateKey(std::string_view serverText) {
    std::string text = utf8ToCp1250("Već postoji zapis s istim ključem");
    const auto key = quotedAfter(serverText, "for key '");
    const std::size_t valueAt = serverText.find("entry '");
    const std::size_t valueEnd = serverText.find("' for key");
    if (key && valueAt != std::string_view::npos && valueEnd != std::string_view::npos &&
        valueEnd > valueAt + 7) {
        text += " " + std::string(*key) + ": " +
                std::string(serverText.substr(valueAt + 7, valueEnd - valueAt - 7));
    }
    return text;
}

} // namespace

std::optional<std::string> serverErrorText(long code, std::string_view serverText) {
    static const std::array<std::pair<long, const char*>, 13> texts = {{
        {1205, "Podatke koje spremate upravo mijenja druga radna stanica; pokušajte ponovno "
               "za trenutak."},
        {1213, "Druga radna stanica istodobno je spremala iste podatke; ovo spremanje je "
               "poništeno, pokušajte ponovno."},
        {1243, "Druga radna stanica istodobno je spremala iste podatke; ovo spremanje je "
               "poništeno, pokušajte ponovno."},
        {1927, "Poslužitelj baze podataka prekinuo je vezu."},
        {2006, "Poslužitelj baze podataka više nije dostupan."},
        {2013, "Veza s poslužiteljem baze podataka je prekinuta."},
        {2055, "Veza s poslužiteljem baze podataka je prekinuta."},
        {5013, "Veza s poslužiteljem baze podataka je prekinuta (greška čitanja)."},
        {5014, "Veza s poslužiteljem baze podataka je prekinuta (greška pisanja)."},
        {2002, "Poslužitelj baze podataka nije dostupan."},
        {2003, "Poslužitelj baze podataka nije dostupan."},
        {2005, "Računalo poslužitelja baze podataka nije pronađeno."},
        {2026, "Sigurna veza s poslužiteljem baze podataka nije uspostavljena."},
    }};
    if (code == 1062 || code == 1586) {
        return duplicateKey(serverText);
    }
    for (const auto& [number, text] : texts) {
        if (number == code) {
            return utf8ToCp1250(text);
        }
    }
    return std::nullopt;
}

} // namespace rt
