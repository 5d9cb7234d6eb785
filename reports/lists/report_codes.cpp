/*
 * Keeps the registry of report procedures and the shared steps of a listing. Procedures are
 * registered by name in a mutex-guarded map, and runReportCode() matches a routine against a fixed
 * dispatch table before looking its procedure up. A listing sends its statement through QXREPORT,
 * fills the QXIPIS header, then gives the data view a ResultCopy that turns each result row into a
 * QXPODACI row on demand; copyReportResult() makes the same copy all at once.
 */
#include "reports/lists/report_codes.h"

#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/layouts/check_open.h"
#include "services/messages/statement_failure.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace reports {

namespace {

constexpr std::size_t routineWidth = 20;
// The result holder's columns run A1 to A21; reads outside that give an empty view.
constexpr std::size_t resultColumns = 21;

std::mutex codesMutex;

std::map<std::string, ReportProcedure>& codes() {
    // Constructed on first use, so registrations made at any point of start-up find the map ready.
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

// Longer text is cut to 20 characters and shorter text padded with blanks to 20, so "MJESTA_SVA"
// with or without trailing blanks compares equal.
std::string padded(std::string_view text) {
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
    // Only codes in the table can run; a procedure registered under any other name is never
    // reached from here.
    for (const std::string_view code : dispatchTable) {
        if (padded(code) != wanted) {
            continue;
        }
        // These two return Nothing before any lookup, whether a procedure is registered for them
        // or not.
        if (code == "DAV_UVJETI" || code == "AKCIJA_DATUM") {
            return ReportDispatch::Nothing;
        }
        ReportProcedure procedure;
        {
            const std::lock_guard lock(codesMutex);
            if (const auto it = codes().find(std::string(code)); it != codes().end()) {
                procedure = it->second;
            }
        }
        if (!procedure) {
            // A table code with no procedure falls through to the unknown-code message.
            break;
        }
        procedure(criteria);
        return ReportDispatch::Ran;
    }
    unknownCode(routine);
    return ReportDispatch::Unknown;
}

std::string layoutKeyOf(std::string_view code) {
    // rt::clip drops trailing blanks, so a padded routine name gives the same key as the bare
    // code.
    return "Solvara_" + std::string(rt::clip(code));
}

void POD_KOR() {
    QXIPIS.NAZIV = QSET("KORNAZIV").view();
    QXIPIS.ADRESA = QSET("KORADRESA").view();
    QXIPIS.MJESTO = QSET("KORMJESTO").view();
}

std::string oibOf(std::string_view alias) {
    // lpad pads the OIB to 11 characters with leading zeros.
    return "lpad(" + std::string(alias) + ".oib,11,'0')";
}

bool sendReportStatement(const rt::data::BoundStatement& statement) {
    if (!QXREPORT.isOpen()) {
        CHECKOPEN(QXREPORT);
    }
    const std::string shown = statement.shown();
    // Kept before the statement is sent, so GLO_UPIT holds it even when the statement fails.
    GLO_UPIT = shown;
    if (QXREPORT.sql(statement.text(), statement.parameters())) {
        return true;
    }
    services::tellStatementFailed(rt::utf8ToCp1250("Popis nije izrađen."));
    return false;
}

namespace {

// The columns A1 to A21 of the result holder, read straight from its record.
constexpr rt::CString<256> QxReportRecord::*columns[resultColumns] = {
    &QxReportRecord::A1,  &QxReportRecord::A2,  &QxReportRecord::A3,  &QxReportRecord::A4,
    &QxReportRecord::A5,  &QxReportRecord::A6,  &QxReportRecord::A7,  &QxReportRecord::A8,
    &QxReportRecord::A9,  &QxReportRecord::A10, &QxReportRecord::A11, &QxReportRecord::A12,
    &QxReportRecord::A13, &QxReportRecord::A14, &QxReportRecord::A15, &QxReportRecord::A16,
    &QxReportRecord::A17, &QxReportRecord::A18, &QxReportRecord::A19, &QxReportRecord::A20,
    &QxReportRecord::A21};

} // namespace

std::string_view reportColumn(std::size_t k) {
    if (k < 1 || k > resultColumns) {
        return {};
    }
    // Refers into QXREPORT's current record, so the view reflects only the row just read.
    return ((*QXREPORT).*columns[k - 1]).view();
}

std::string_view resultCell(const std::vector<std::optional<std::string_view>>& row,
                            std::size_t k) {
    if (k < 1 || k > resultColumns || k > row.size() || !row[k - 1]) {
        return {};
    }
    // Example: a cell "Ana\0xy" keeps "Ana"; a 300-byte cell keeps 255 bytes before the zero-byte
    // cut, then rt::clip drops trailing blanks.
    const std::string_view value =
        row[k - 1]->substr(0, std::min<std::size_t>(row[k - 1]->size(), 255));
    return rt::clip(value.substr(0, value.find('\0')));
}

void addReportRow(const std::vector<std::string>& cells) {
    // Cells fill slots from qxpodaciPolje on; cells past the 29th are dropped and unset slots stay
    // empty views.
    std::array<std::string_view, qxpodaciPolje + 29> texts{};
    for (std::size_t k = 0; k < cells.size() && k < 29; ++k) {
        texts[qxpodaciPolje + k] = cells[k];
    }
    addListRow(texts);
}

std::string headerDate(std::int32_t day) {
    return std::string(rt::trim(rt::format(day, "@d06.b")));
}

void fillHeader(const ListingHeader& header) {
    POD_KOR();
    QXIPIS.DOKUMENT = header.DOKUMENT;
    QXIPIS.DOKOPIS = header.DOKOPIS;
    QXIPIS.UVJETI = header.UVJETI;
    QXIPIS.NAPOMENA = header.NAPOMENA;
}

namespace {

// Copies the rows of the statement just sent into QXPODACI, one a call: the result's cells as
// the result holder's columns A1 to A21 would hold them (cut to 255 bytes, up to a zero byte),
// read without the holder's record; the other cells blank. A row's cells are made one after
// the other in `line`, which never grows past its room.
class ResultCopy {
public:
    // A row needs at most the counter text plus 21 pieces of two blanks and up to 255 bytes, so
    // this reserve covers every row without growing.
    ResultCopy() { line_.reserve((resultColumns + 1) * 258); }

    // False when the result has no more rows.
    bool next() {
        if (!QXREPORT.isOpen() || !QXREPORT.nextCells(result_)) {
            return false;
        }
        line_.clear();
        // Rows are numbered from 1 within this copy; ends_[0] stays 0, so the first piece is the
        // counter.
        line_.append(rt::numberText(++counter_));
        ends_[1] = line_.size();
        for (std::size_t k = 0; k < resultColumns; ++k) {
            std::string_view value;
            if (k < result_.size() && result_[k]) {
                value = result_[k]->substr(0, std::min<std::size_t>(result_[k]->size(), 255));
                value = value.substr(0, value.find('\0'));
            }
            // Each piece keeps its two leading blanks: row 3 with cells "Ana" and null gives "3",
            // "  Ana", "  ", and "  " for the rest.
            line_.append("  ");
            line_.append(rt::trim(value));
            ends_[k + 2] = line_.size();
        }
        for (std::size_t k = 0; k + 1 < ends_.size(); ++k) {
            // These views point into line_ and result_, so they hold only until the next call
            // rebuilds them.
            texts_[qxpodaciPolje + k] =
                std::string_view(line_).substr(ends_[k], ends_[k + 1] - ends_[k]);
        }
        addListRow(texts_);
        return true;
    }

private:
    std::vector<std::optional<std::string_view>> result_;
    std::string line_;
    std::array<std::size_t, resultColumns + 2> ends_{};
    std::array<std::string_view, qxpodaciPolje + resultColumns + 1> texts_{};
    std::int32_t counter_ = 0;
};

} // namespace

void copyReportResult() {
    // Old rows are freed first, so the copy replaces rather than appends.
    QXPODACI.free();
    ResultCopy copy;
    while (copy.next()) {
    }
}

shell::ListFill listFill(bool sent, std::function<bool()> next) {
    // Without a sent statement the list gets an empty fill and shows no rows.
    return sent ? shell::ListFill(std::move(next)) : shell::ListFill();
}

void PRIPREMI_ISPIS(std::string_view key, std::int32_t) {
    QXPODACI.free();
    // Shared ownership keeps the copy alive inside the fill callback for as long as the data view
    // holds it; the second parameter is not read.
    auto copy = std::make_shared<ResultCopy>();
    shell::callDataView(key, 0, shell::ListFill([copy] { return copy->next(); }));
}

void runListing(const rt::data::BoundStatement& statement, const ListingHeader& header,
                std::string_view key) {
    const bool sent = sendReportStatement(statement);
    // The header is filled even after a failed send, so the empty list still shows its titles.
    fillHeader(header);
    if (!sent) {
        QXPODACI.free();
        shell::callDataView(key);
        return;
    }
    PRIPREMI_ISPIS(key);
}

} // namespace reports
