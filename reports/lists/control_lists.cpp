// The control lists that point out data to repair: donors whose ban date does not fit their
// last donation, and donation and award rows dated outside a range.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

std::int32_t wholeParameter(std::string_view name) {
    return static_cast<std::int32_t>(rt::valInteger(rt::trim(QSET(name).view())));
}

// The month (1 to 12) of the date whose day number is `days`, on the calendar that this
// system applies to every day number: day 0 is 28 December 1800, day 4 1 January 1801.
int monthOfDayCount(std::int64_t days) {
    return rt::calendarDateOf(static_cast<rt::DayNumber>(days)).month;
}

void wrongBanDates(ReportCriteria&) {
    const std::int32_t men = wholeParameter("ZABRANAMJM");
    const std::int32_t women = wholeParameter("ZABRANAMJZ");
    const BoundStatement s("select d.id,Concat(d.prezime,\" \",d.ime)," + oibOf("d") +
                           ",d.datumr,d.krvnagrupa,d.spol,d.adresa,"
                           "d.mjesto,d.DatZadDarivanja,d.ZabranaDarivanjaDo FROM davatelji d "
                           "order by d.prezime,d.ime");
    QXPODACI.free();
    const bool sent = sendReportStatement(s);
    fillHeader({"Neispravni datumi ", cp("Ispis neispravnih datuma nemogućnosti davanja"), {}, {}});
    std::int32_t counter = 0;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.next()) {
            return false;
        }
        const std::string sex = clipped(reportColumn(6));
        if (sex != "M" && sex != "Z") {
            return true;
        }
        const std::int32_t expected = sex == "M" ? men : women;
        const std::int64_t days =
            rt::valInteger(reportColumn(10)) - rt::valInteger(reportColumn(9));
        const int month = monthOfDayCount(days);
        if (month == expected) {
            return true;
        }
        std::vector<std::string> cells{rt::numberText(++counter)};
        for (std::size_t col = 1; col <= 21; ++col) {
            cells.push_back(clipped(reportColumn(col)));
        }
        cells[11] = rt::numberText(month);
        addReportRow(cells);
        return true;
    };
    shell::callDataView(layoutKeyOf("KRIVIDATUMI"), 0, listFill(sent, nextRow));
}

// Rows of `table` dated before GLO:ODDATUMA or after GLO:DODATUMA.
void wrongDates(const char* columns, const char* table, const char* title, bool drive,
                const char* key) {
    QXPODACI.free();
    BoundStatement s;
    // The rows carry no OIB of their own: it is the donor's, from the donors' table.
    s << "select d.id,d.id_davatelja,Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("v"))
      << ",d.datum" << columns << " from " << table
      << " d left join davatelji v on v.id=d.id_davatelja where d.datum<" << Value(GLO_ODDATUMA)
      << " or d.datum>" << Value(GLO_DODATUMA) << " order by d.prezime,d.ime; ";
    const bool sent = sendReportStatement(s);
    fillHeader(
        {title, "Davatelji s krivim datumima",
         "Manji od " + headerDate(GLO_ODDATUMA) + cp(" i veći od ") + headerDate(GLO_DODATUMA),
         " "});
    // The rows are read as cells, not through the result holder's record.
    std::vector<std::optional<std::string_view>> row;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.nextCells(row)) {
            return false;
        }
        const auto cell = [&row](std::size_t k) { return std::string(resultCell(row, k)); };
        std::vector<std::string> cells{cell(1), cell(2), "  " + cell(3) + " " + cell(4), cell(5)};
        if (drive) {
            cells.push_back(cell(6));
        }
        addReportRow(cells);
        return true;
    };
    shell::callDataView(key, 0, listFill(sent, nextRow));
}

void wrongDonationDates(ReportCriteria&) {
    wrongDates(",d.id_akcije", "evidencija", "Kontrola davanja", true,
               "Solvara_kontrola_datuma_davanja");
}

void wrongAwardDates(ReportCriteria&) {
    wrongDates("", "evidencijapriznanja", "Kontrola priznanja", false,
               "Solvara_kontrola_datuma_priznanja");
}

} // namespace

void registerControlLists() {
    registerReportCode("KRIVIDATUMI", wrongBanDates);
    registerReportCode("KRIVIDATUMIDAVANJA", wrongDonationDates);
    registerReportCode("KRIVIDATUMIPRIZNANJA", wrongAwardDates);
}

} // namespace reports
