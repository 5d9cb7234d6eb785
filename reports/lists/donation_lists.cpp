// The lists of donation records: a donor's donation card, donations by drive date, first
// donations in a period, the donations of one drive and donations by their serial number.
// Every criterion is bound as a parameter of the statement.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/lookups.h"

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

std::string periodLine() {
    return "Od " + headerDate(GLO_ODDATUMA) + ", do " + headerDate(GLO_DODATUMA);
}

void donationCard(ReportCriteria& c) {
    // A donor that does not exist shows an empty header, not the donor read before.
    DAVATELJI.clear();
    GET_DAVATELJ(c.SIFRADAVATELJA);
    const DavateljiRecord& d = *DAVATELJI;
    BoundStatement s;
    s << "SELECT e.datum,e.Id_Akcije,a.opis,e.id_davalista,e.nazivdavalista FROM evidencija e, "
         "akcije a where e.id_davatelja ="
      << Value(c.SIFRADAVATELJA) << " and e.id_akcije=a.id order by e.datum";
    const std::string line = clipped(d.PREZIME.view()) + " " + clipped(d.IME.view()) +
                             cp(", datum rođenja: ") + headerDate(d.DATUMR) +
                             ", spol: " + clipped(d.SPOL.view()) +
                             ", krvna grupa:" + clipped(d.KRVNAGRUPA.view());
    const std::string note = "Adresa: " + clipped(d.ADRESA.view()) + ", " +
                             clipped(d.MJESTO.view()) +
                             ", organizacija: " + rt::numberText(d.ID_ORGANIZACIJE) + " " +
                             clipped(d.NAZIVORGANIZACIJE.view());
    runListing(s, {"Kartica davanja", "Ispis kartice davanja", line, note},
               layoutKeyOf("DAV_KARTICA"));
}

void byDriveDate(ReportCriteria&) {
    // The donations are read first, by the range of their day (from the key of their day that
    // holds every column listed, without their rows), and each joined to its drive by the
    // drive's number (not every drive's donations read and then kept by their day).
    BoundStatement s;
    s << "SELECT e.prezime,e.ime,e.datumr,e.spol,e.krvnagrupa,e.datum,e.id_akcije,a.opis, "
         "e.id_davalista,e.nazivdavalista FROM evidencija e STRAIGHT_JOIN akcije a on "
         "e.id_akcije=a.id where e.datum>="
      << Value(GLO_ODDATUMA) << " and e.datum<=" << Value(GLO_DODATUMA)
      << " order by e.datum,e.nazivdavalista,e.prezime,e.ime";
    runListing(s, {"Evidencija davanja", "Ispis davanja prema datumu akcije", periodLine(), {}},
               layoutKeyOf("DAV_DATUM"));
}

// One row per donor whose first donation (of those whose drive exists) lies in the period,
// with the columns of that first donation itself (of two on its day, the one recorded
// first). Only a donation of the period can be a first one: the donations are read by the
// range of their day (from the key of their day that holds every column listed, without their
// rows), and one is kept when the donor has no donation with a drive before it (by the
// donor's donations in the order of their day). Nothing is grouped over all donors.
void firstDonations(ReportCriteria&) {
    BoundStatement s;
    s << "SELECT e.prezime,e.ime,d.datumr,d.spol,d.krvnagrupa,e.datum,e.id_akcije,a.opis, "
         "e.id_davalista,e.nazivdavalista FROM evidencija e STRAIGHT_JOIN akcije a on "
         "a.id=e.id_akcije STRAIGHT_JOIN davatelji d on d.id=e.id_davatelja where e.datum "
         "between "
      << Value(GLO_ODDATUMA) << " and " << Value(GLO_DODATUMA)
      << " and not exists (SELECT 1 FROM evidencija t, akcije ta where "
         "t.id_davatelja=e.id_davatelja and t.datum<=e.datum and (t.datum<e.datum or "
         "t.id<e.id) and ta.id=t.id_akcije) order by e.prezime,e.ime";
    // The statement is shown before the list, as sent.
    rt::ui::message(s.shown(), "", rt::ui::Icon::None);
    runListing(s, {"Ispis prvog davanja", "Ispis prvog davanja", periodLine(), {}},
               layoutKeyOf("DAV_PRVO_DAVANJE_PER"));
}

void donationsOfDrive(ReportCriteria& c) {
    // A drive that does not exist shows an empty note, not the drive read before.
    AKCIJE.clear();
    GET_AKCIJA(c.IDAKCIJE);
    const AkcijeRecord& a = *AKCIJE;
    BoundStatement s;
    s << "SELECT e.prezime,e.ime,e.datumr,e.adresa,e.mjesto,e.spol,e.krvnagrupa,e.id_davalista,"
         "e.nazivdavalista FROM evidencija e where e.id_akcije="
      << Value(c.IDAKCIJE) << " order by e.datum,e.nazivdavalista,e.prezime,e.ime";
    const std::string note = "Akcija broj: " + rt::numberText(a.ID) + " " + clipped(a.OPIS.view()) +
                             ", " + headerDate(a.DATUM) + cp(", davalište: ") +
                             clipped(a.OPIS_DAVALISTA.view());
    runListing(s, {"Evidencija davanja", "Ispis davanja prema akciji", {}, note},
               layoutKeyOf("DAV_AKCIJA"));
}

void bySerialNumber(ReportCriteria& c) {
    BoundStatement s;
    s << "SELECT Concat(e.prezime,\" \",e.ime),e.datumr,e.spol,e.krvnagrupa,e.adresa,e.mjesto,"
         "e.brdavanja FROM evidencija e where e.brdavanja>="
      << Value(c.ODBROJADAV) << " and e.brdavanja<=" << Value(c.DOBROJADAV)
      << " and e.datum between " << Value(GLO_ODDATUMA) << " and " << Value(GLO_DODATUMA)
      << " order by e.brdavanja,e.prezime,e.ime";
    const std::string line =
        "Od " + rt::numberText(c.ODBROJADAV) + ", do " + rt::numberText(c.DOBROJADAV) +
        " davanja, od datuma: " + headerDate(GLO_ODDATUMA) + ", do " + headerDate(GLO_DODATUMA);
    runListing(s, {"Evidencija po broju", "Ispis davatelja prema broju davanja", line, {}},
               layoutKeyOf("DAV_BROJ_DAV_ZA"));
}

} // namespace

void registerDonationLists() {
    registerReportCode("DAV_KARTICA", donationCard);
    registerReportCode("DAV_DATUM", byDriveDate);
    registerReportCode("DAV_PRVO_DAVANJE_PER", firstDonations);
    registerReportCode("DAV_AKCIJA", donationsOfDrive);
    registerReportCode("DAV_BROJ_DAV_ZA", bySerialNumber);
}

} // namespace reports
