#include "donations/import/control.h"

#include "donations/import/columns.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/ui/geometry.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <vector>

namespace donations {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The "Redak 7: " that begins an error the reading gave a row; empty for any other text.
std::string_view lineOf(std::string_view readingError) {
    constexpr std::string_view lead = "Redak ";
    if (readingError.substr(0, lead.size()) != lead) {
        return {};
    }
    const std::size_t colon = readingError.find(": ", lead.size());
    if (colon == std::string_view::npos || colon == lead.size() ||
        readingError.find_first_not_of("0123456789", lead.size()) != colon) {
        return {};
    }
    return readingError.substr(0, colon + 2);
}

void fail(std::uint8_t code, const std::string& text) {
    PODCSV->GRESKA = code;
    PODCSV->OPISGRESKE = text.substr(0, 100);
}

// The dates of the row: one that the reading could not read (`readingError`: the error that
// named it, while the row still has it), a donation without its date, a birth date after today.
void checkDates(const std::string& readingError) {
    const auto keptOr = [&](std::string_view label, std::string otherwise) {
        return readingError.find(cp(label)) != std::string::npos ? readingError
                                                                 : std::move(otherwise);
    };
    if (PODCSV->DATUM == unreadDate) {
        fail(wrongDateError, keptOr("datum davanja", cp("Datum davanja nije ispravan")));
    } else if (PODCSV->DATUM == 0) {
        fail(wrongDateError, cp("Datum davanja nije upisan"));
    }
    if (PODCSV->DATUMR == unreadDate) {
        fail(wrongDateError, keptOr("datum rođenja", cp("Datum rođenja nije ispravan")));
    } else if (PODCSV->DATUMR > rt::today()) {
        fail(wrongDateError, cp("Datum rođenja ") +
                                 std::string(rt::trim(rt::format(PODCSV->DATUMR, "@d06."))) +
                                 cp(" je u budućnosti"));
    }
}

// The checks of the row in the PODCSV buffer.
void checkRow() {
    // The error that the reading gave a total it could not read names the line; it stays
    // while the total is not corrected.
    const bool totalUnread = PODCSV->GRESKA == wrongTotalError && PODCSV->BROJ == unreadTotal;
    const bool answerUnread = PODCSV->GRESKA == wrongAnswerError;
    const bool dateUnread = PODCSV->GRESKA == wrongDateError;
    const std::string readingError = PODCSV->OPISGRESKE.clipped();
    PODCSV->GRESKA = 0;
    PODCSV->OPISGRESKE = "";
    DAVATELJI.clear();
    DAVATELJI->ID = PODCSV->IDDAVATELJA;
    if (PODCSV->IDDAVATELJA == 0 || !DAVATELJI.get(DA_PRIMARY)) {
        fail(1, "Ne postoji davatelj s tim podacima");
    }
    if (rt::trim(PODCSV->SPOL.view()).empty()) {
        UCENJESPOLA.clear();
        UCENJESPOLA->IME = rt::trim(PODCSV->IME.view());
        if (!rt::trim(PODCSV->IME.view()).empty() && UCENJESPOLA.get(UCS_KIME)) {
            PODCSV->SPOL = UCENJESPOLA->SPOL.view();
        } else {
            fail(2, "Spol nije upisan");
        }
    }
    if (PODCSV->SIFRAMJESTA == 0) {
        fail(3, "Ne postoji mjesto/naselje pod nazivom " +
                    std::string(rt::clip(PODCSV->MJESTO.view())));
    }
    if (PODCSV->SIFDAVALISTA == 0) {
        fail(4, cp("Ne postoji davalište pod nazivom ") +
                    std::string(rt::clip(PODCSV->NAZIVDAVALISTA.view())));
    }
    if (PODCSV->IDAKCIJE == 0) {
        fail(5, "Akcija pod datumom " + std::string(rt::trim(rt::format(PODCSV->DATUM, "@d06."))) +
                    cp(" i davalištem: ") + std::string(rt::clip(PODCSV->NAZIVDAVALISTA.view())) +
                    " ne postoji");
    }
    if (!totalInRange(PODCSV->BROJ)) {
        fail(wrongTotalError, totalUnread && !readingError.empty()
                                  ? readingError
                                  : "Broj davanja " + std::to_string(PODCSV->BROJ) +
                                        " nije cijeli broj od 0 do " +
                                        std::to_string(highestListTotal));
    }
    if (const auto answer = gaveBloodAnswer(PODCSV->DAOKRV.view())) {
        PODCSV->DAOKRV = *answer;
    } else {
        fail(wrongAnswerError, answerUnread && !readingError.empty()
                                   ? readingError
                                   : wrongAnswerText(lineOf(readingError), PODCSV->DAOKRV.view()));
    }
    checkDates(dateUnread ? readingError : std::string());
}

} // namespace

ControlOutcome controlStagedRows(const ReadStep& step) {
    ControlOutcome outcome;
    // The rows are read first and written back by position: the pass changes no key field
    // but the sex, and a write must not move the walk.
    std::vector<rt::data::Position> positions;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        positions.push_back(PODCSV.position());
    }
    PODCSV.stream();
    for (const auto& position : positions) {
        if (!PODCSV.reget(position)) {
            continue;
        }
        checkRow();
        if (rt::data::connectionFailed()) {
            outcome.serverLost = true;
            break;
        }
        ++outcome.rows;
        if (PODCSV->GRESKA != 0) {
            ++outcome.faulty;
        }
        PODCSV.put();
        if (step && !step()) {
            outcome.cancelled = true;
            break;
        }
    }
    PODCSV.flush();
    return outcome;
}

std::int32_t errorColour(std::uint8_t code) {
    switch (code) {
    case 1:
        return rt::ui::Color::rgb(255, 0, 0).value;
    case 2:
        return rt::ui::Color::rgb(0, 0, 255).value;
    case 3:
        return rt::ui::Color::rgb(255, 128, 0).value;
    case 4:
        return rt::ui::Color::rgb(128, 128, 128).value;
    case 5:
        return rt::ui::Color::rgb(64, 0, 128).value;
    case wrongTotalError:
    case wrongAnswerError:
    case wrongDateError:
        return rt::ui::Color::rgb(128, 0, 0).value;
    default:
        return rt::ui::Color::none().value;
    }
}

StagingTotals stagingTotals() {
    StagingTotals totals;
    PODCSV.set();
    while (PODCSV.next()) {
        ++totals.rows;
        if (PODCSV->GRESKA == 0) {
            ++totals.correct;
        } else {
            ++totals.faulty;
        }
    }
    return totals;
}

} // namespace donations
