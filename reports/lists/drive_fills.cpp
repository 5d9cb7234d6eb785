// The mailing of a blood drive prepared from the report menu: the address labels of the donors
// to invite (into the local label file, then the label buffer), the SMS invitations of the
// drive (into POZIV_AKCIJA, then the SMS list), and the labels of a place and organisation
// range without the invitation rules. Every criterion is bound as a parameter.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/window_catalog.h"
#include "services/donor_rules/invitation_rows.h"
#include "services/donor_rules/invitation_rules.h"
#include "services/donor_rules/mobile_number.h"
#include "services/layouts/check_open.h"
#include "services/messages/connection_lost.h"
#include "services/messages/failed_writes.h"

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

constexpr int readWriteDenyWrite = 0x22;

// The drive and the bounds of its invitations.
struct DriveBounds {
    shell::InvitationParameters parameters;
    std::int64_t earliest = 0; // E: the last donation not before
    std::int64_t banLimit = 0; // L: the ban ended by
};

// Reads the drive afresh (a number that names no drive is no drive) and the parameters; false
// after "Odaberite akciju!!!" without a drive and a day, or after the message that names the
// parameters that are not set.
bool readDrive(const ReportCriteria& c, DriveBounds& bounds) {
    AKCIJE.clear();
    AKCIJE->ID = c.AKCIJA;
    const bool found = c.AKCIJA != 0 && AKCIJE.get(AKC_PRIMARY);
    if (!found || c.ODDATUMA == 0) {
        AKCIJE.clear();
        rt::ui::message("Odaberite akciju!!!");
        return false;
    }
    const auto parameters = shell::readInvitationParameters(true);
    if (!parameters) {
        return false;
    }
    bounds.parameters = *parameters;
    bounds.earliest = std::int64_t{AKCIJE->DATUM} - 30LL * bounds.parameters.MJESECINEDAVANJA;
    bounds.banLimit = std::int64_t{c.ODDATUMA} + bounds.parameters.DANIDOZABRANE;
    return true;
}

// The selection of both drive fills from `columns` on: the active donors of the ranges
// whose ban ends by L and whose last donation is not before E, with their settlement.
BoundStatement invitedDonors(const char* columns, const ReportCriteria& c,
                             const DriveBounds& bounds) {
    BoundStatement s;
    s << columns << " from davatelji d, naselja n  where d.id_prebivalista >=" << Value(c.ODSIFRE)
      << " and d.id_prebivalista<=" << Value(c.DOSIFRE)
      << " and d.id_organizacije>=" << Value(c.ODSIFREORG)
      << " and d.aktivan=" << Value(std::string("A"))
      << " and d.id_organizacije<=" << Value(c.DOSIFREORG)
      << " and d.ZabranaDarivanjaDo<= " << Value(bounds.banLimit)
      << " and DatZadDarivanja>=" << Value(bounds.earliest)
      << " and n.sifranaselja=d.id_prebivalista order by d.prezime,d.ime,d.mjesto;";
    return s;
}

// The progress bar: full after `full` rows.
void showProgress(ReportCriteria& c, std::int64_t done, std::int64_t full) {
    c.PROGRES = static_cast<std::int32_t>(std::min<std::int64_t>(done * 100 / full, 100));
    if (c.REDISPLAY) {
        c.REDISPLAY();
    }
}

// The place of a label: the postal code and the place, or the place alone when it begins
// with a digit (a place written with its postal code).
std::string placeOf(std::string_view postalCode, std::string_view place) {
    const std::string p = clipped(place);
    if (!p.empty() && p.front() >= '0' && p.front() <= '9') {
        return p;
    }
    return trimmed(postalCode) + " " + p;
}

bool emptyLabelFile() {
    ETIKETE.close();
    ETIKETE.create();
    if (!ETIKETE.open(readWriteDenyWrite)) {
        CHECKOPEN(ETIKETE);
    }
    ETIKETE.stream();
    return ETIKETE.isOpen();
}

// What a fill tells of its rows that were not added: those known not added, and apart from
// them those whose add's reply was lost while the server could not be asked. Nothing when every
// row was added. A fill cut off its server by a lost connection says so in the one message of
// a lost server, and that the rows after were not added.
struct FillTitles {
    const char* notAdded;
    const char* notKnown;
};

constexpr FillTitles labelTitles{"Naljepnice koje nisu upisane",
                                 "Naljepnice za koje nije poznato jesu li upisane"};
constexpr FillTitles invitationTitles{"Pozivi koji nisu upisani",
                                      "Pozivi za koje nije poznato jesu li upisani"};

void reportRowsNotAdded(const services::FailedWrites& failed, const FillTitles& titles) {
    if (failed.empty() && !failed.serverLost()) {
        return;
    }
    std::string text;
    for (const std::string& part :
         {services::FailedWrites::listed(rt::utf8ToCp1250(titles.notAdded), failed.notDone()),
          services::FailedWrites::listed(rt::utf8ToCp1250(titles.notKnown), failed.notKnown())}) {
        if (!part.empty()) {
            text += (text.empty() ? "" : "|") + part;
        }
    }
    if (failed.serverLost()) {
        text += (text.empty() ? "" : "|") +
                rt::utf8ToCp1250("Punjenje je prekinuto; ostali redovi nisu upisani.");
        services::tellConnectionLost(text, failed.serverLostReason());
        return;
    }
    rt::ui::message(text, rt::utf8ToCp1250("Pogreška"), rt::ui::Icon::Exclamation);
}

bool addLabel(std::string_view surname, std::string_view name, std::string_view address,
              std::string_view postalCode, std::string_view place) {
    ETIKETE.clear();
    ETIKETE->S1 = clipped(surname) + " " + clipped(name);
    ETIKETE->S2 = clipped(address);
    ETIKETE->S3 = placeOf(postalCode, place);
    return ETIKETE.add();
}

// Adds the invitation as the drive's next serial number (under the drive's lock, see
// invitation_rows.h). A row that the table refuses because the donor is invited to the drive
// already takes no number and is no failure; any other row not added (the lock not granted,
// a refused write, a lost reply) is noted.
void addInvitation(PozivAkcijaRecord& row, services::FailedWrites& failed, const std::string& who) {
    row.RBR = 0;
    if (!services::addInvitationRow() && rt::errorCode() != rt::error::CreatesDuplicateKey) {
        failed.note(who);
    }
}

// A donor in the age messages: his number, " - ", surname and first name (columns 1 to 3).
std::string donorText() {
    return trimmed(reportColumn(1)) + " - " + clipped(reportColumn(2)) + " " +
           clipped(reportColumn(3));
}

} // namespace

void fillDriveLabels(ReportCriteria& c) {
    DriveBounds bounds;
    if (!readDrive(c, bounds)) {
        return;
    }
    emptyLabelFile();
    const BoundStatement s =
        invitedDonors("select d.id,d.prezime,d.ime,d.adresa,n.ptt,d.mjesto,d.nazivorganizacije,"
                      "d.mjestoorganizacije,d.mobitel,d.datumr, d.datzaddarivanja, d.id",
                      c, bounds);
    const bool sent = sendReportStatement(s);
    c.PROGRES = 0;
    std::int64_t counter = 0;
    services::FailedWrites failed;
    while (sent && QXREPORT.next()) {
        showProgress(c, ++counter, 5000);
        const auto born = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(10)));
        const auto last = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(11)));
        const std::string donor = donorText();
        if (!shell::passesAgeChecks(AKCIJE->DATUM, born, last, bounds.parameters, donor)) {
            continue;
        }
        if (c.SAMOBEZTELEFONA != 0 && !VRATIBROJMOBA(reportColumn(9)).empty()) {
            continue;
        }
        if (!addLabel(reportColumn(2), reportColumn(3), reportColumn(4), reportColumn(5),
                      reportColumn(6))) {
            failed.note(donor);
        }
    }
    ETIKETE.flush();
    reportRowsNotAdded(failed, labelTitles);
    shell::callWindow("DATOTEKAETIKETA");
}

void fillDriveInvitations(ReportCriteria& c) {
    DriveBounds bounds;
    if (!readDrive(c, bounds)) {
        return;
    }
    const AkcijeRecord drive = *AKCIJE;
    const BoundStatement s = invitedDonors("select d.id,d.prezime,d.ime,d.adresa,n.ptt,d.mjesto,"
                                           "d.mobitel, d.datumr, d.datzaddarivanja",
                                           c, bounds);
    const bool sent = sendReportStatement(s);
    if (!POZIV_AKCIJA.isOpen()) {
        CHECKOPEN(POZIV_AKCIJA);
    }
    c.PROGRES = 0;
    std::int64_t counter = 0;
    services::FailedWrites failed;
    while (sent && QXREPORT.next() && !failed.serverLost()) {
        showProgress(c, ++counter, 10000);
        const auto born = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(8)));
        const auto last = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(9)));
        const std::string donor = donorText();
        if (!shell::passesAgeChecks(drive.DATUM, born, last, bounds.parameters, donor)) {
            continue;
        }
        // A fresh record: no message id or text of a row read before.
        POZIV_AKCIJA.clear();
        PozivAkcijaRecord& row = *POZIV_AKCIJA;
        row.SIFRA = static_cast<std::uint32_t>(rt::valInteger(reportColumn(1)));
        row.PREZIME = clipped(reportColumn(2));
        row.IME = clipped(reportColumn(3));
        row.MJESTO = trimmed(reportColumn(5)) + " " + clipped(reportColumn(6));
        row.ADRESA = clipped(reportColumn(4));
        row.ID_AKCIJE = static_cast<std::uint16_t>(drive.ID);
        row.DATUM_AKCIJE = static_cast<std::uint32_t>(drive.DATUM);
        row.DATUM_AKCIJE_DO = static_cast<std::uint32_t>(drive.DODATUMA);
        row.MOBITEL = VRATIBROJMOBA(reportColumn(7));
        row.DATUMSLANJA = 0;
        row.POSLANO = "NE";
        row.ISPRAVNO = row.MOBITEL.view().empty() ? "NE" : "DA";
        if (c.SAMOSTELEFONOM != 0 && row.MOBITEL.view().empty()) {
            continue;
        }
        addInvitation(row, failed, donor);
    }
    reportRowsNotAdded(failed, invitationTitles);
    if (failed.serverLost()) {
        return; // the list of the drive's invitations cannot be read either
    }
    GLO_IDAKCIJE = c.AKCIJA;
    shell::callWindow("POZIVNAAKCIJESMSPREGLED");
}

void labelsOfRange(ReportCriteria& c) {
    emptyLabelFile();
    // Each donor is joined to his settlement by its number alone, so no row repeats: the
    // server sorts the rows as they come, without gathering them first to drop repeats.
    BoundStatement s;
    s << "select d.id,d.prezime,d.ime,d.adresa,n.ptt,d.mjesto,d.nazivorganizacije,"
         "d.mjestoorganizacije from davatelji d, naselja n  where d.id_prebivalista >="
      << Value(c.ODSIFRE) << " and d.id_prebivalista<=" << Value(c.DOSIFRE)
      << " and d.id_organizacije>=" << Value(c.ODSIFREORG)
      << " and d.aktivan=" << Value(std::string("A")) << " and d.id_organizacije<="
      << Value(c.DOSIFREORG)
      // The drives only as the condition that there is one (they add no rows).
      << " and exists (select 1 from akcije a) and n.sifranaselja=d.id_prebivalista order by "
         "d.prezime,d.ime,d.mjesto;";
    const bool sent = sendReportStatement(s);
    c.PROGRES = 0;
    std::int64_t counter = 0;
    services::FailedWrites failed;
    // The rows are read as cells, not through the result holder's record.
    std::vector<std::optional<std::string_view>> row;
    while (sent && QXREPORT.nextCells(row)) {
        showProgress(c, ++counter, 5000);
        const auto cell = [&row](std::size_t k) { return resultCell(row, k); };
        if (!addLabel(cell(2), cell(3), cell(4), cell(5), cell(6))) {
            failed.note(trimmed(cell(1)) + " - " + clipped(cell(2)) + " " + clipped(cell(3)));
        }
    }
    ETIKETE.flush();
    reportRowsNotAdded(failed, labelTitles);
    shell::callWindow("DATOTEKAETIKETA");
}

void registerDriveFills() {
    registerReportCode("NALJEPNICA", labelsOfRange);
}

} // namespace reports
