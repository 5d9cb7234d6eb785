/*
 * Turns a failed curl run into a message for the user. The exit code is looked up in a fixed table
 * of meanings, written in UTF-8 and converted to cp1250. When the code is not in the table, curl's
 * own error text is used instead, stripped of the name and code that curl puts before it.
 */
#include "donations/sms/curl_failure.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <array>
#include <utility>

namespace donations {

namespace {

// curl's exit codes of the failures an office meets, with their meaning (UTF-8).
constexpr std::array<std::pair<int, std::string_view>, 16> meanings{{
    {1, "adresa servisa ne počinje s https://, a drugačija se ne koristi"},
    {3, "adresa servisa nije ispravno napisana"},
    {5, "ne može se pronaći proxy poslužitelj"},
    {6, "ne može se pronaći poslužitelj servisa (provjerite adresu i vezu s internetom)"},
    {7, "nema veze s poslužiteljem servisa (ne odgovara ili je veza blokirana)"},
    {28, "poslužitelj servisa nije odgovorio na vrijeme"},
    {35, "sigurna (TLS) veza s poslužiteljem nije uspostavljena"},
    {51, "certifikat poslužitelja ne odgovara njegovoj adresi"},
    {52, "poslužitelj servisa nije vratio nikakav odgovor"},
    {55, "slanje prema poslužitelju servisa je prekinuto"},
    {56, "primanje odgovora poslužitelja servisa je prekinuto"},
    {58, "klijentski certifikat ne može se upotrijebiti"},
    {60, "certifikat poslužitelja nije valjan ili mu se ne vjeruje (nepoznat izdavatelj)"},
    {77, "datoteka s certifikatima izdavatelja (CA) ne može se pročitati"},
    {83, "izdavatelj certifikata poslužitelja nije onaj koji se očekuje"},
    {127, "program curl ne može se pokrenuti (je li instaliran?)"},
}};

// curl's words without the name and the code that it puts before them ("curl: (7) ").
std::string_view ownWords(std::string_view said, int exitCode) {
    // Trimmed first and again after each prefix, so leading blanks or line breaks do not hide the
    // "curl:" or "(N)" that follows.
    said = rt::trim(said);
    constexpr std::string_view name = "curl:";
    if (said.starts_with(name)) {
        said = rt::trim(said.substr(name.size()));
    }
    // Only the exit code's own number is stripped. For example, exit 18 with "curl: (18) transfer
    // closed" leaves "transfer closed", while a different number in the brackets stays in the
    // words.
    const std::string code = "(" + std::to_string(exitCode) + ")";
    if (said.starts_with(code)) {
        said = rt::trim(said.substr(code.size()));
    }
    return said;
}

} // namespace

std::string curlFailureText(int exitCode, std::string_view said) {
    std::string text = "curl " + std::to_string(exitCode) + ": ";
    for (const auto& [code, meaning] : meanings) {
        if (code == exitCode) {
            // The first match is returned; each code appears once in the table, so the order of
            // entries does not matter.
            return text + rt::utf8ToCp1250(meaning);
        }
    }
    // Reached only for codes outside the table. The words are appended without conversion, so
    // `said` must already be in the code page.
    const std::string_view words = ownWords(said, exitCode);
    return words.empty() ? text + rt::utf8ToCp1250("slanje nije uspjelo")
                         : text + std::string(words);
}

} // namespace donations
