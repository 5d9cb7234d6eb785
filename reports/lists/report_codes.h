#pragma once

// The report codes of the report menu and the common course of a listing: a code's statement
// goes through the result holder QXREPORT with its criteria bound as parameters, the header
// texts QXIPIS are filled and the data view opens under the report's layout key, reading the
// result's rows (through QXPODACI) while it shows the first of them.
//
// A code is a procedure registered under its name; the lists of the program register theirs
// (registerRegisterLists() and the like). A code of the menu's dispatch table that has no
// procedure yet answers as an unknown code does.

#include "runtime/data/bound_statement.h"
#include "services/desktop/list_fill.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// The names that the menu shows beside the settlement and organisation range fields of one
// tab (each at most 32 characters; empty while nothing was looked up).
struct RangeNames {
    std::string ODSIFRE;
    std::string DOSIFRE;
    std::string ODSIFREORG;
    std::string DOSIFREORG;
};

// The criteria of the report menu (LOC: variables; the date range is GLO:ODDATUMA and
// GLO:DODATUMA). Start values as the menu sets them when it opens.
struct ReportCriteria {
    std::int32_t ODBROJADAV = 1;
    std::int32_t DOBROJADAV = 999;
    std::string SPOL = "S";
    std::int32_t ODSIFRE = 0;
    std::int32_t DOSIFRE = 99999;
    std::int32_t ODSIFREORG = 0;
    std::int32_t DOSIFREORG = 99999;
    std::string OZNAKA = "S";
    std::string KRVNAGRUPA[8] = {"A+", "B+", "AB+", "0+", "A-", "B-", "AB-", "0-"};
    std::int32_t SIFRADAVATELJA = 0;
    std::int32_t IDAKCIJE = 0;
    std::int32_t ZUPANIJA = 0;
    std::int32_t ODKATEGORIJE = 0;
    std::int32_t DOKATEGORIJE = 0;
    std::int32_t AKCIJA = 0;
    std::int32_t ODDATUMA = 0;
    std::uint8_t SAMOBEZTELEFONA = 0;
    std::uint8_t SAMOSTELEFONOM = 0;
    std::int32_t KORDINATEDOPISNICE = 1;
    std::int32_t PROGRES = 0;
    std::array<RangeNames, 16> NAZIVI; // by tab number (4, 5, 11, 12, 13)
    std::string KATEGORIJA;            // the text beside "Kategorija:"
    std::function<void()> REDISPLAY;   // shows the progress of a fill in the menu
};

using ReportProcedure = std::function<void(ReportCriteria&)>;

void registerReportCode(std::string code, ReportProcedure procedure);

enum class ReportDispatch {
    Ran,     // the code's procedure ran
    Nothing, // a code that does nothing (DAV_UVJETI, AKCIJA_DATUM)
    Unknown, // "Pristup ispisu nije uspio ... |" with the code was shown
};

// Runs the code (compared in its first 20 characters, blank-padded).
ReportDispatch runReportCode(std::string_view routine, ReportCriteria& criteria);

// The layout key of a code: "Solvara_" and the code without trailing blanks.
std::string layoutKeyOf(std::string_view code);

// POD_KOR: the organisation's name, address and place in QXIPIS from the named parameters
// KORNAZIV, KORADRESA and KORMJESTO.
void POD_KOR();

// The column of the OIB of the donors' table `alias` ("d") as its 11 digits, leading zeros
// kept, as every list shows, prints and exports it; NULL (an empty cell) for a donor without one.
std::string oibOf(std::string_view alias);

// Sends the statement through QXREPORT (opened on the thread when needed); the text shown
// with its values is kept in GLO:UPIT. A refusal shows "Greška:" with the driver's and the
// runtime's error texts; false then.
bool sendReportStatement(const rt::data::BoundStatement& statement);

// The rows of the statement just sent into QXPODACI: the row number, then two blanks before
// each of the first 21 columns, trimmed.
void copyReportResult();

// Column k (1 to 21) of the result row just read from QXREPORT, as stored (blank-padded).
std::string_view reportColumn(std::size_t k);

// Column k (1 to 21) of a result row read as cells (QXREPORT.nextCells), as the result
// holder's column would hold it without its blanks: cut to 255 bytes and at a zero byte; an
// SQL null or a missing column is empty. Reads no record, so a long list's own fill costs no
// more per row than the common copy.
std::string_view resultCell(const std::vector<std::optional<std::string_view>>& row, std::size_t k);

// Adds a row to the list being written (addListRow: the data view's rows while it reads them,
// else QXPODACI): cells[0] into POLJE[0] and so on; the other cells empty.
void addReportRow(const std::vector<std::string>& cells);

// A date of a header: day.month.year, day and month of two digits ("01.03.2026"); empty for
// no date (0).
std::string headerDate(std::int32_t day);

// The header texts of a list: POD_KOR, then title, subtitle, criteria line and note.
struct ListingHeader;
void fillHeader(const ListingHeader& header);

// The fill of a list whose statement was sent (`sent`; else a list without rows): `next` reads
// one row of the result and adds it (addReportRow) or passes it over, false at the end.
shell::ListFill listFill(bool sent, std::function<bool()> next);

// PRIPREMI_ISPIS: the data view under `key` over the rows of the statement just sent, which it
// reads into its rows while it shows the first (the row number, then two blanks before each
// of the first 21 columns, trimmed).
void PRIPREMI_ISPIS(std::string_view key, std::int32_t unused = 7);

// The course of a listing: send, fill the header (title, subtitle, criteria line, note),
// copy the rows and open the data view under the key.
struct ListingHeader {
    std::string DOKUMENT;
    std::string DOKOPIS;
    std::string UVJETI;
    std::string NAPOMENA;
};
void runListing(const rt::data::BoundStatement& statement, const ListingHeader& header,
                std::string_view key);

// The eight donor lists (by date of birth, birthday, sex, residence, organisation, status,
// blood group and number of donations).
void registerDonorLists();

// The donation lists: a donor's donation card, by drive date, first donations in a period,
// the donations of a drive and donations by their serial number.
void registerDonationLists();

// The award lists (candidates, received, due, the control of award marks) and the list of
// donors who may be invited to a drive.
void registerAwardLists();

// The control lists: ban dates that do not fit the last donation, donation and award rows
// dated outside a range.
void registerControlLists();

// The fills of a drive's mailing from the menu's tab 13: the address labels of the donors
// to invite ("Kreiranje novih naljepnica") and the SMS invitations ("Priprema slanja
// SMS-ova"); each opens its window afterwards. registerDriveFills() adds the code NALJEPNICA
// (the labels of a place and organisation range).
void fillDriveLabels(ReportCriteria& criteria);
void fillDriveInvitations(ReportCriteria& criteria);
void registerDriveFills();

// The register lists: settlements (all and of one county), organisations, municipalities,
// counties and donation sites.
void registerRegisterLists();

} // namespace reports
