/*
 * Dispatches a report code to a procedure registered under it, and runs the listing statements
 * such procedures build. runReportCode matches the code against a fixed table of known codes, then
 * copies the registered procedure out of a map that registerReportCode fills under a mutex.
 * runListing sends a bound statement to QXREPORT and fills the QXIPIS header. PRIPREMI_ISPIS then
 * copies each result row into QXPODACI as text and opens the data view with the given key.
 */
#include "reports/report_codes.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"
#include "runtime/ui/message_box.h"
#include "shell/services/check_open.h"
#include "shell/services/data_view_call.h"
#include "shell/services/datamodel_files.h"
#include "shell/services/datamodel_tables.h"

#include <map>
#include <mutex>

namespace reports {

namespace {

// Codes are compared at 20 characters, padded with blanks or cut to that width.
constexpr std::size_t routineWidth = 20;
// The number of QXREPORT fields copied per row, into POLJE[1] to POLJE[21], after the running
// number in POLJE[0].
constexpr std::size_t resultColumns = 21;

std::mutex codesMutex;

std::map<std::string, ReportProcedure>& codes() {
    // A function-local static exists from its first use, whatever order static initialisation runs
    // in.
    static std::map<std::string, ReportProcedure> registered;
    return registered;
}

// The codes that the dispatch knows, in its order; those without a procedure yet answer as
// unknown codes do.
constexpr std::string_view dispatchTable[] = {
    "DAV_DATUMR",
    "DAV_RODENDANI",
    "DAV_SPOL",
    "DAV_PREB",
    "DAV_MJESTOR",
    "DAV_OZN",
    "DAV_BROJ_DAV",
    "DAV_KARTICA",
    "DAV_DATUM",
    "DAV_PRVO_DAVANJE_PER",
    "DAV_AKCIJA",
    "DAV_UVJETI",
    "AKCIJA_DATUM",
    "PRIZNANJA_KAND",
    "PRIZNANJA_PRED",
    "PRIZNAJA_DOL",
    "AKCIJA_POZIV",
    "NALJEPNICA",
    "MJESTA_SVA",
    "MJESTA_ZUP",
    "ORGANIZACIJE",
    "OPCINE",
    "ZUPANIJE",
    "DAVALISTA",
    "KRIVIDATUMI",
    "PRIZNANJA_KONTROLA",
    "AKCIJA_DOPISNICE",
    "KRIVIDATUMIDAVANJA",
    "KRIVIDATUMIPRIZNANJA",
    "DAV_BROJ_DAV_ZA",
    "DAV_KRVNA_GRUPA",
};

std::string padded(std::string_view text) {
    // padded("DAV_SPOL") gives "DAV_SPOL" followed by 12 blanks. Longer texts are cut, so two
    // codes sharing their first 20 characters compare equal.
    std::string out(text.substr(0, std::min(text.size(), routineWidth)));
    out.resize(routineWidth, ' ');
    return out;
}

void unknownCode(std::string_view routine) {
    rt::ui::message("Pristup ispisu nije uspio ... |" + padded(routine));
}

} // namespace

void registerReportCode(std::string code, ReportProcedure procedure) {
    const std::lock_guard lock(codesMutex);
    codes()[std::move(code)] = std::move(procedure);
}

ReportDispatch runReportCode(std::string_view routine, ReportCriteria& criteria) {
    const std::string wanted = padded(routine);
    for (const std::string_view code : dispatchTable) {
        if (padded(code) != wanted) {
            continue;
        }
        // These two codes are known but run nothing and show no message.
        if (code == "DAV_UVJETI" || code == "AKCIJA_DATUM") {
            return ReportDispatch::Nothing;
        }
        ReportProcedure procedure;
        {
            // The lock covers only the copy, so it is not held while the procedure runs.
            const std::lock_guard lock(codesMutex);
            if (const auto it = codes().find(std::string(code)); it != codes().end()) {
                procedure = it->second;
            }
        }
        if (!procedure) {
            // A known code without a registered procedure gets the same message as an unknown one.
            break;
        }
        procedure(criteria);
        return ReportDispatch::Ran;
    }
    unknownCode(routine);
    return ReportDispatch::Unknown;
}

std::string layoutKeyOf(std::string_view code) {
    return "Solvara_" + std::string(rt::clip(code));
}

void POD_KOR() {
    QXIPIS.NAZIV = QSET("KORNAZIV").view();
    QXIPIS.ADRESA = QSET("KORADRESA").view();
    QXIPIS.MJESTO = QSET("KORMJESTO").view();
}

bool sendReportStatement(const rt::data::BoundStatement& statement) {
    if (!QXREPORT.isOpen()) {
        CHECKOPEN(QXREPORT);
    }
    const std::string shown = statement.shown();
    // Set before the statement runs, so it holds the text also when the statement fails.
    GLO_UPIT = shown;
    if (QXREPORT.sql(statement.text(), statement.parameters())) {
        return true;
    }
    rt::ui::message(rt::utf8ToCp1250("Greška:") + rt::fileError() + rt::errorText());
    return false;
}

void PRIPREMI_ISPIS(std::string_view key, std::int32_t) {
    // Emptied first: with no rows, or with QXREPORT closed, the data view gets an empty list.
    QXPODACI.free();
    QXPODACI.buffer() = QxpodaciRow{};
    const auto& fields = qxreportDeclaration().fields;
    std::int32_t counter = 0;
    while (QXREPORT.isOpen() && QXREPORT.next()) {
        QxpodaciRow& row = QXPODACI.buffer();
        row = QxpodaciRow{};
        row.POLJE[0] = rt::numberText(++counter);
        for (std::size_t k = 0; k < resultColumns && k < fields.size(); ++k) {
            const std::string cell = rt::data::fieldText(fields[k], QXREPORT.recordBytes());
            // Each cell is the trimmed field text behind two blanks; fields past the declaration's
            // count or past 21 are left empty.
            row.POLJE[k + 1] = "  " + std::string(rt::trim(cell));
        }
        QXPODACI.add();
    }
    shell::callDataView(key);
}

void runListing(const rt::data::BoundStatement& statement, const ListingHeader& header,
                std::string_view key) {
    const bool sent = sendReportStatement(statement);
    POD_KOR();
    QXIPIS.DOKUMENT = header.DOKUMENT;
    QXIPIS.DOKOPIS = header.DOKOPIS;
    QXIPIS.UVJETI = header.UVJETI;
    QXIPIS.NAPOMENA = header.NAPOMENA;
    // On failure the header is still filled and the data view still opens, over an emptied
    // QXPODACI.
    if (!sent) {
        QXPODACI.free();
        shell::callDataView(key);
        return;
    }
    PRIPREMI_ISPIS(key);
}

} // namespace reports
