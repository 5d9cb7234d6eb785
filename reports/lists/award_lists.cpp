// The award lists (candidates for an award, awards received, awards due and not received,
// donors entitled to an award whose award row is not yet due) and the list of donors who may
// be invited to a drive. Every criterion is bound as a parameter of the statement.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "reports/report_menu.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/field_message.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/donor_rules/invitation_rules.h"
#include "services/layouts/check_open.h"
#include "services/messages/statement_failure.h"

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

constexpr const char* total = "(d.BrojDarivanjaDo+d.Brojdavanja)";
// The same of the donors chosen by their key (alias x).
constexpr const char* chosenTotal = "(x.BrojDarivanjaDo+x.Brojdavanja)";
// The tab of the menu on which the invitation list is run (with the fills of a drive): the
// place and organisation names of its note are those of that tab.
constexpr std::size_t invitationTab = 13;

// The award category of the lists, read afresh: a number that names no category is told and
// no list is made (a category read before is never taken for it).
bool readCategory(const ReportCriteria& c) {
    KATPRIZNANJA.clear();
    KATPRIZNANJA->ID = c.ODKATEGORIJE;
    if (KATPRIZNANJA.get(KAT_KID)) {
        return true;
    }
    KATPRIZNANJA.clear();
    rt::ui::messageAbout("Kategorija", "Molim odaberite kategoriju.", cp("Greška"),
                         rt::ui::Icon::Exclamation);
    return false;
}

// "Od mjesta A, do B. Od organizacije C, do D" from the names beside the range fields.
std::string placesLine(const RangeNames& names) {
    return "Od mjesta " + clipped(names.ODSIFRE) + ", do " + clipped(names.DOSIFRE) +
           ". Od organizacije " + clipped(names.ODSIFREORG) + ", do " + clipped(names.DOSIFREORG);
}

std::string categoryLine() {
    return "Za " + rt::numberText(KATPRIZNANJA->MIN) + ". " + clipped(KATPRIZNANJA->OPIS.view());
}

bool sexChosen(const ReportCriteria& c) {
    return c.SPOL == "M" || c.SPOL == "Z";
}

// The ranges of residence and organisation on the donors under the alias `donor`.
void settlementRange(BoundStatement& s, const ReportCriteria& c, std::string_view donor = "d") {
    s << " " << donor << ".id_prebivalista >=" << Value(c.ODSIFRE) << " and " << donor
      << ".id_prebivalista<=" << Value(c.DOSIFRE);
}

void organisationRange(BoundStatement& s, const ReportCriteria& c, std::string_view donor = "d") {
    s << " " << donor << ".id_organizacije>=" << Value(c.ODSIFREORG) << " and " << donor
      << ".id_organizacije<=" << Value(c.DOSIFREORG);
}

void candidates(ReportCriteria& c) {
    if (!sexChosen(c)) {
        rt::ui::messageAbout("LOC:SPOL",
                             cp("Molim odaberite spol \"M\" ili \"Z\".|\"SVI\" nije moguće "
                                "odabrati zbog ograničenja kategorija."),
                             cp("Greška"), rt::ui::Icon::Exclamation);
        return;
    }
    if (!readCategory(c)) {
        return;
    }
    const KatPriznanjaRecord& k = *KATPRIZNANJA;
    // The donors are chosen first, from their key of sex, status, number, number of
    // donations, residence and organisation alone (x), in the order of their numbers; only
    // the award rows of those are read, and only the donors of the rows found are read whole
    // (d), both looked up in the order of their keys.
    BoundStatement s;
    s << "select STRAIGHT_JOIN e.id_davatelja,Concat(e.prezime,\" \",e.ime),"
      << std::string_view(oibOf("d"))
      << ",d.datumr,"
         "d.adresa,d.mjesto,d.nazivorganizacije,d.mjestoorganizacije,"
      << total
      << ",  e.Primiopriznanje,e.kategorija,k.min,d.spol  from davatelji x, evidencijapriznanja "
         "e, davatelji d, katpriznanja k  where x.spol="
      << Value(c.SPOL) << " and x.aktivan=" << Value(std::string("A")) << " and " << chosenTotal
      << " between " << Value(std::int64_t{k.KATOD}) << " and " << Value(std::int64_t{k.KATDO})
      << "  and";
    settlementRange(s, c, "x");
    s << " and ";
    organisationRange(s, c, "x");
    s << " and e.id_davatelja=x.id and e.Primiopriznanje=" << Value(std::string("NE"))
      << " and d.id=x.id and k.id=e.kategorija order by e.prezime,e.ime,d.mjesto,e.kategorija;";
    QXPODACI.free();
    if (!QXREPORT.isOpen()) {
        CHECKOPEN(QXREPORT);
    }
    // The statement as shown, kept as every list keeps it.
    GLO_UPIT = clipped(s.shown());
    const bool sent = QXREPORT.sql(s.text(), s.parameters());
    if (!sent) {
        services::tellStatementFailed(cp("Popis nije izrađen."));
        UPIT();
    }
    fillHeader({"Kandidati za priznanja", categoryLine(), placesLine(c.NAZIVI[11]), {}});
    std::int32_t counter = 0;
    std::vector<std::optional<std::string_view>> row;
    std::vector<std::string> cells;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.nextCells(row)) {
            return false;
        }
        cells.assign({rt::numberText(++counter)});
        for (const std::size_t k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 9}) {
            cells.emplace_back(resultCell(row, k));
        }
        addReportRow(cells);
        return true;
    };
    shell::callDataView(layoutKeyOf("PRIZNANJA_KAND"), 0, listFill(sent, nextRow));
}

// The received and the due lists differ in the mark, the last column and the title.
void awardList(ReportCriteria& c, const char* code, const char* mark, const char* lastColumn,
               const char* title, const char* orderSpace) {
    if (!readCategory(c)) {
        return;
    }
    // A donor has one award row of a category at most (the pair is a unique key), joined to
    // the one donor and the one category of its numbers: no row repeats, and the server sorts
    // the rows as they come, without gathering them first to drop repeats.
    BoundStatement s;
    s << "select e.id_davatelja,concat(e.prezime,\" \",e.ime)," << std::string_view(oibOf("d"))
      << ",d.datumr,d.adresa,"
         "d.mjesto,d.nazivorganizacije,d.mjestoorganizacije,"
      << lastColumn
      << " from evidencijapriznanja e, katpriznanja k, davatelji d  where e.Primiopriznanje="
      << Value(std::string(mark)) << " and e.id_davatelja=d.id and ";
    if (sexChosen(c)) {
        s << "d.spol=" << Value(c.SPOL) << " and ";
    }
    settlementRange(s, c);
    s << " and " << total << ">=" << Value(KATPRIZNANJA->MIN) << " and ";
    organisationRange(s, c);
    // The category table is joined on the chosen category alone (it adds no rows).
    s << "  and e.kategorija=" << Value(KATPRIZNANJA->ID) << " and k.id=e.kategorija" << orderSpace
      << "order by e.prezime,e.ime,d.mjesto;";
    runListing(s, {title, categoryLine(), placesLine(c.NAZIVI[11]), {}}, layoutKeyOf(code));
}

void received(ReportCriteria& c) {
    awardList(c, "PRIZNANJA_PRED", "DA", "e.datumprimitka", "Primljena priznanja", "   ");
}

void due(ReportCriteria& c) {
    awardList(c, "PRIZNAJA_DOL", "NE", total, "Ne predana priznanja", "  ");
}

void awardControl(ReportCriteria& c) {
    QXPODACI.free();
    if (!readCategory(c)) {
        return;
    }
    const KatPriznanjaRecord& k = *KATPRIZNANJA;
    // Each donor's award row of the category (one at most: the pair is a unique key) is joined
    // in the statement rather than read donor by donor; a donor without one, or whose row is
    // not marked "XX" (compared byte for byte), is not listed.
    BoundStatement s;
    s << "select d.id,Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("d"))
      << ",d.datumr,d.adresa,d.mjesto,"
         "d.nazivorganizacije,"
      << total
      << ",p.primiopriznanje from davatelji d join evidencijapriznanja p on "
         "p.id_davatelja=d.id and p.kategorija="
      << Value(std::int64_t{c.ODKATEGORIJE})
      << " and binary p.primiopriznanje=" << Value(std::string("XX")) << " where ";
    if (sexChosen(c)) {
        s << "d.spol=" << Value(c.SPOL) << " and ";
    } else {
        s << " ";
    }
    s << total << ">=" << Value(std::int64_t{k.KATOD}) << " and " << total
      << "<=" << Value(std::int64_t{k.KATDO}) << " and";
    settlementRange(s, c);
    s << " and ";
    organisationRange(s, c);
    s << "  order by d.prezime,d.ime,d.mjesto;";
    const bool sent = sendReportStatement(s);
    fillHeader({"Kontrola priznanja", "Darivatelja s pravom priznanja, a krivom oznakom",
                placesLine(c.NAZIVI[11]), "Za broj davanja: " + rt::numberText(k.MIN)});
    std::int32_t counter = 0;
    // The rows are read as cells, not through the result holder's record.
    std::vector<std::optional<std::string_view>> row;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.nextCells(row)) {
            return false;
        }
        std::vector<std::string> cells{rt::numberText(++counter)};
        for (std::size_t col = 1; col <= 9; ++col) {
            cells.emplace_back(resultCell(row, col));
        }
        addReportRow(cells);
        return true;
    };
    shell::callDataView("Solvara_kontrola_priznanja", 0, listFill(sent, nextRow));
}

void invitation(ReportCriteria& c) {
    AKCIJE.clear();
    AKCIJE->ID = c.AKCIJA;
    AKCIJE.get(AKC_PRIMARY);
    const AkcijeRecord& a = *AKCIJE;
    if (a.DATUM == 0 || a.DODATUMA == 0) {
        // Also a drive that does not exist: it has no dates.
        rt::ui::message(cp("Upišite datume za akciju!!!"));
        return;
    }
    const auto parameters = shell::readInvitationParameters(true);
    if (!parameters) {
        return;
    }
    const shell::InvitationParameters& p = *parameters;
    const std::int64_t earliest = std::int64_t{a.DATUM} - 30LL * p.MJESECINEDAVANJA;
    const std::int64_t banLimit = std::int64_t{c.ODDATUMA} + p.DANIDOZABRANE;
    BoundStatement s;
    s << "select distinct d.id,Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("d"))
      << ",d.adresa,d.mjesto,"
         "d.nazivorganizacije,d.mjestoorganizacije, d.datumr, d.datzaddarivanja from davatelji "
         "d, akcije a  where";
    settlementRange(s, c);
    s << " and";
    organisationRange(s, c);
    s << " and d.aktivan=" << Value(std::string("A"))
      << " and d.ZabranaDarivanjaDo <= " << Value(banLimit) << " and DatZadDarivanja >= "
      << Value(earliest)
      // The drives are joined on the chosen one alone (it adds no rows).
      << " and a.id=" << Value(c.AKCIJA) << " order by d.prezime,d.ime,d.mjesto;";
    QXPODACI.free();
    const bool sent = sendReportStatement(s);
    fillHeader({"Poziv na akciju", "Ispis poziva na akciju",
                cp("Ispis davatelja koji mogu pristupiti darivanju krvi ") + headerDate(c.ODDATUMA),
                placesLine(c.NAZIVI[invitationTab])});
    std::int32_t counter = 0;
    // The drive's date as read now: the thread's drive buffer may be read again meanwhile.
    const rt::DayNumber driveDate = a.DATUM;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.next()) {
            return false;
        }
        const auto born = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(8)));
        const auto last = static_cast<rt::DayNumber>(rt::valInteger(reportColumn(9)));
        const std::string donor = trimmed(reportColumn(1)) + " - " + clipped(reportColumn(2));
        if (!shell::passesAgeChecks(driveDate, born, last, p, donor)) {
            return true;
        }
        std::vector<std::string> cells{rt::numberText(++counter)};
        for (std::size_t col = 1; col <= 7; ++col) {
            cells.push_back("  " + trimmed(reportColumn(col)));
        }
        addReportRow(cells);
        return true;
    };
    shell::callDataView(layoutKeyOf("AKCIJA_POZIV"), 7, listFill(sent, nextRow));
}

} // namespace

void registerAwardLists() {
    registerReportCode("PRIZNANJA_KAND", candidates);
    registerReportCode("PRIZNANJA_PRED", received);
    registerReportCode("PRIZNAJA_DOL", due);
    registerReportCode("PRIZNANJA_KONTROLA", awardControl);
    registerReportCode("AKCIJA_POZIV", invitation);
}

} // namespace reports
