// The lists of the code registers: settlements (all, and those of one county), organisations,
// municipalities, counties and donation sites.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/lookups.h"

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

// A list whose statement takes no criteria.
void fixedList(const std::string& code, const std::string& statement, const char* title,
               const char* subtitle) {
    // Title and subtitle are converted once, at registration; the criteria line and note stay
    // empty.
    const ListingHeader header{cp(title), cp(subtitle), {}, {}};
    // The procedure holds copies of the code, statement and header, so it outlives the caller's
    // arguments, and it ignores the menu's criteria.
    registerReportCode(code, [code, statement, header](ReportCriteria&) {
        // The key comes from the same code, so each fixed list opens under its prefixed layout
        // key.
        runListing(BoundStatement(statement), header, layoutKeyOf(code));
    });
}

// Ends in the FROM clause so each user appends its own order or where clause; the settlement
// layouts expect these seven columns in this order after the row number.
constexpr const char* settlementColumns =
    "n.SifraNaselja,n.PTT,n.NazivNaselja,n.SifraOpcine,n.NazivOpcine,n.SifraZupanije,"
    "n.NazivZupanije FROM naselja n";

} // namespace

void registerRegisterLists() {
    fixedList("MJESTA_SVA",
              std::string("SELECT ") + settlementColumns + " order by n.nazivnaselja ", "Naselja",
              "Ispis svih naselja");
    registerReportCode("MJESTA_ZUP", [](ReportCriteria& c) {
        // The note below reads the county's name from ZUPANIJE after this call.
        GET_ZUPANIJA(c.ZUPANIJA);
        BoundStatement s;
        // The county number is bound as a parameter; unlike MJESTA_SVA, this statement has no
        // order clause.
        s << "select " << settlementColumns << " where n.sifrazupanije=" << Value(c.ZUPANIJA);
        const std::string note = "Ispis naselja u županiji: ";
        runListing(s,
                   {"Naselja",
                    cp("Ispis prema županiji"),
                    {},
                    cp(note) + rt::numberText(c.ZUPANIJA) + " " + ZUPANIJE->NAZIV.clipped()},
                   layoutKeyOf("MJESTA_ZUP"));
    });
    fixedList("ORGANIZACIJE",
              "select o.id,o.naziv,o.adresa,o.mjesto,o.opis FROM organizacije o order by o.naziv",
              "Organizacije rada", "Ispis organizacija");
    fixedList("OPCINE", "select o.sifraopcine,o.nazivopcine FROM opcine o order by o.nazivopcine",
              "Općine stanovanja", "Ispis općina");
    fixedList("ZUPANIJE", "select z.sifrazupanije,z.naziv FROM zupanije z order by z.naziv",
              "Županije", "Ispis županija");
    fixedList("DAVALISTA",
              "select d.id,d.naziv,d.adresa,d.mjesto FROM davalista d order by d.naziv",
              "Davališta", "Ispis davališta");
}

} // namespace reports
