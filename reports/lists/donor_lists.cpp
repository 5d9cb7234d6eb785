// The lists of donors: by date of birth, birthday, sex, settlement of residence, organisation,
// status, blood group and status, and number of donations. Every criterion is bound as a
// parameter of the statement.

#include "reports/lists/report_codes.h"
#include "reports/lists/report_text.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/field_message.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/layouts/check_open.h"

#include <optional>
#include <utility>

namespace reports {

namespace {

using rt::data::BoundStatement;
using rt::data::Value;

constexpr const char* total = "(d.BrojDarivanjaDo+d.Brojdavanja)";

// The columns of the lists with telephone and mobile (cells 2 to 11 of the list by date).
std::string personColumns() {
    return "SELECT Concat(d.prezime,\" \",d.ime)," + oibOf("d") +
           ",d.datumr,d.spol,d.krvnagrupa,d.adresa,d.mjesto,d.telefon,d.mobitel,";
}

// " and total>=from  and total<=to" with the given blanks before the second "and".
void countRange(BoundStatement& s, const ReportCriteria& c, const char* firstAnd,
                const char* secondAnd) {
    s << firstAnd << total << ">=" << Value(c.ODBROJADAV) << secondAnd << total
      << "<=" << Value(c.DOBROJADAV);
}

void byDateOfBirth(ReportCriteria& c) {
    BoundStatement s;
    s << std::string_view(personColumns()) << total
      << " FROM davatelji d where d.datumr>=" << Value(GLO_ODDATUMA)
      << " and d.datumr<=" << Value(GLO_DODATUMA);
    countRange(s, c, " and ", "  and ");
    s << " order by d.datumr,d.prezime,d.ime";
    runListing(s,
               {"Davatelji",
                cp("Ispis davatelja prema datumu rođenja"),
                "Od " + headerDate(GLO_ODDATUMA) + ", do " + headerDate(GLO_DODATUMA),
                {}},
               layoutKeyOf("DAV_DATUMR"));
}

// Day 0 of the program's day numbers, 28 December 1800, as a date of the server.
constexpr const char* dayZero = "DATE'1800-12-28'";

// " and <the birthday this year of d.datumr> between from and to": the birthday is the
// month and day of the date of birth in the given year, 29 February in a year without it
// being 1 March, as a day number of the program. A period that crosses a year's end keeps
// only the birthdays of this year that lie in it, as a date compared with both ends does.
// A date of birth beyond the server's dates (before the year 0 or after 9999) has no birthday
// there: such a row is kept, and the list's own rule (birthdayOf) decides.
void birthdayInPeriod(BoundStatement& s, int year) {
    const std::string bornText = std::string("(") + dayZero + " + INTERVAL d.datumr DAY)";
    const std::string_view born = bornText;
    s << " and IFNULL(DATEDIFF(MAKEDATE(" << Value(std::int64_t{year}) << ",1) + INTERVAL MONTH("
      << born << ")-1 MONTH + INTERVAL DAYOFMONTH(" << born << ")-1 DAY, " << dayZero
      << ") between " << Value(GLO_ODDATUMA) << " and " << Value(GLO_DODATUMA) << ", 1)";
}

// The birthday in `year` of a donor born on day `born`: his month and day in that year, 29
// February in a year without it being 1 March. Any day number has one.
rt::DayNumber birthdayOf(rt::DayNumber born, int year) {
    const rt::CalendarDate date = rt::calendarDateOf(born);
    return rt::dayNumberOf(year, date.month, 1) + date.day - 1;
}

// The first and the last day of birth in `born`'s year whose birthday in `year` lies in the
// period [from, to], or nothing. Within one year of birth the birthday grows with the day of
// birth, so those days are one run, found by halving.
std::optional<std::pair<rt::DayNumber, rt::DayNumber>>
birthsOfYearInPeriod(int bornYear, int year, rt::DayNumber from, rt::DayNumber to) {
    const rt::DayNumber first = rt::dayNumberOf(bornYear, 1, 1);
    const rt::DayNumber last = rt::dayNumberOf(bornYear + 1, 1, 1) - 1;
    // The first day of the year whose birthday passes `test`, or last + 1.
    const auto firstPassing = [&](auto test) {
        rt::DayNumber low = first, high = last + 1;
        while (low < high) {
            const rt::DayNumber middle = low + (high - low) / 2;
            if (test(birthdayOf(middle, year))) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    };
    const rt::DayNumber begin = firstPassing([from](rt::DayNumber b) { return b >= from; });
    const rt::DayNumber end = firstPassing([to](rt::DayNumber b) { return b > to; }) - 1;
    if (begin > end) {
        return std::nullopt;
    }
    return std::pair{begin, end};
}

// The years of birth whose days of birth are sent as ranges: a donor is rarely older. The
// statement stays short enough to be kept whole in GLO:UPIT.
constexpr int rangedYears = 70;

// " and (d.datumr<a or d.datumr>b or d.datumr between .. or ..)": the days of birth of the
// last 70 years up to `year` whose birthday lies in the period, as ranges that the key of the
// date of birth reads (not every donor), and every date of birth outside those years (few,
// judged by the birthday's own condition, which stays in the statement, and the list's own
// rule). The rows are those that the birthday's condition alone keeps.
void birthRanges(BoundStatement& s, int year) {
    const int firstYear = year - rangedYears + 1;
    const rt::DayNumber before = rt::dayNumberOf(firstYear, 1, 1);
    const rt::DayNumber after = rt::dayNumberOf(year, 12, 31);
    s << " and (d.datumr<" << Value(std::int64_t{before}) << " or d.datumr>"
      << Value(std::int64_t{after});
    std::optional<std::pair<rt::DayNumber, rt::DayNumber>> run;
    const auto flush = [&] {
        if (run) {
            s << " or d.datumr between " << Value(std::int64_t{run->first}) << " and "
              << Value(std::int64_t{run->second});
        }
    };
    for (int born = firstYear; born <= year; ++born) {
        const auto days = birthsOfYearInPeriod(born, year, GLO_ODDATUMA, GLO_DODATUMA);
        if (!days) {
            continue;
        }
        if (run && days->first == run->second + 1) {
            run->second = days->second; // a period of a whole year joins the years
        } else {
            flush();
            run = days;
        }
    }
    flush();
    s << ")";
}

void birthdays(ReportCriteria& c) {
    // The server keeps the donors whose birthday this year lies in the period, read by the
    // key of the date of birth within the days that can have such a birthday.
    const int year = rt::calendarDateOf(rt::today()).year;
    BoundStatement s;
    s << "SELECT Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("d"))
      << ",d.datumr,d.spol,d.adresa,d.mjesto,"
         "d.telefon,d.mobitel,"
      << total << " FROM davatelji d where ";
    s << total << ">=" << Value(c.ODBROJADAV) << "  and " << total << "<=" << Value(c.DOBROJADAV);
    birthdayInPeriod(s, year);
    birthRanges(s, year);
    s << " order by d.datumr,d.prezime,d.ime";
    QXPODACI.free();
    if (!sendReportStatement(s)) {
        return;
    }
    fillHeader({"Davatelji",
                cp("Ispis davatelja s rođendanom"),
                "Od " + headerDate(GLO_ODDATUMA) + " do " + headerDate(GLO_DODATUMA),
                {}});
    std::int32_t counter = 0;
    // The rows are read as cells, not through the result holder's record.
    std::vector<std::optional<std::string_view>> row;
    // The period as the list was asked for: the globals may change while its rows are read.
    const rt::DayNumber from = GLO_ODDATUMA;
    const rt::DayNumber to = GLO_DODATUMA;
    // Reads the next row of the result into the list, or passes it over.
    const auto nextRow = [&] {
        if (!QXREPORT.nextCells(row)) {
            return false;
        }
        const auto born = static_cast<rt::DayNumber>(rt::valInteger(resultCell(row, 3)));
        if (const rt::DayNumber birthday = birthdayOf(born, year);
            birthday < from || birthday > to) {
            return true; // a date of birth that the server could not judge, outside the period
        }
        const auto two = [&row](std::size_t k) { return "  " + std::string(resultCell(row, k)); };
        addReportRow({rt::numberText(++counter), two(1), two(2), "  " + rt::format(born, "@d06."),
                      "  " + rt::numberText(year - rt::calendarDateOf(born).year), two(4), two(5),
                      two(6), two(7), two(8), two(9)});
        return true;
    };
    shell::callDataView(layoutKeyOf("DAV_RODENDANI"), 0, listFill(true, nextRow));
}

void bySex(ReportCriteria& c) {
    BoundStatement s;
    s << std::string_view(personColumns()) << total << " FROM davatelji d ";
    std::string line;
    if (c.SPOL == "M" || c.SPOL == "Z") {
        s << "where d.spol=" << Value(c.SPOL) << "  and ";
        line = c.SPOL == "M" ? cp("Muški") : cp("Ženski");
    } else {
        s << " where ";
        line = cp("Muški i ženski");
    }
    s << total << ">=" << Value(c.ODBROJADAV) << " and " << total << "<=" << Value(c.DOBROJADAV)
      << "  order by d.spol,d.prezime,d.ime";
    runListing(s, {"Davatelji", "Ispis davatelja prema spolu", line, {}}, layoutKeyOf("DAV_SPOL"));
}

// "Od " from " " name ", do " to " " name.
std::string rangeLine(std::int32_t from, const std::string& fromName, std::int32_t to,
                      const std::string& toName) {
    return "Od " + rt::numberText(from) + " " + clipped(fromName) + ", do " + rt::numberText(to) +
           " " + clipped(toName);
}

void byResidence(ReportCriteria& c) {
    BoundStatement s;
    s << std::string_view(personColumns()) << "d.id_prebivalista," << total
      << " FROM davatelji d where d.id_prebivalista>=" << Value(c.ODSIFRE)
      << " and d.id_prebivalista<=" << Value(c.DOSIFRE);
    countRange(s, c, "  and ", "  and ");
    s << "  order by d.mjesto,d.prezime,d.ime";
    const RangeNames& names = c.NAZIVI[4];
    runListing(s,
               {"Davatelji",
                cp("Ispis davatelja prema mjestu prebivališta"),
                rangeLine(c.ODSIFRE, names.ODSIFRE, c.DOSIFRE, names.DOSIFRE),
                {}},
               layoutKeyOf("DAV_PREB"));
}

void byOrganisation(ReportCriteria& c) {
    BoundStatement s;
    s << "SELECT Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("d"))
      << ",d.datumr,d.spol,d.krvnagrupa,d.adresa,"
         "d.mjesto,d.nazivorganizacije,"
      << total << " FROM davatelji d where d.id_organizacije>=" << Value(c.ODSIFREORG)
      << " and d.id_organizacije<=" << Value(c.DOSIFREORG);
    countRange(s, c, "  and ", "  and ");
    s << " order by d.nazivorganizacije,d.prezime,d.ime";
    const RangeNames& names = c.NAZIVI[5];
    runListing(s,
               {"Davatelji",
                "Ispis davatelja prema organizaciji rada",
                rangeLine(c.ODSIFREORG, names.ODSIFREORG, c.DOSIFREORG, names.DOSIFREORG),
                {}},
               layoutKeyOf("DAV_MJESTOR"));
}

// The criteria line of a status letter.
std::string statusLine(const std::string& status) {
    if (status == "A") {
        return "Aktivni";
    }
    if (status == "P") {
        return "Pasivni";
    }
    if (status == "O") {
        return "Ostalo";
    }
    if (status == "U") {
        return "Umrli";
    }
    return "Aktivni, Pasivni, Ostalo, Umrli";
}

void byStatus(ReportCriteria& c) {
    BoundStatement s;
    s << std::string_view(personColumns()) << "d.aktivan," << total << " FROM davatelji d where ";
    if (c.OZNAKA == "S") {
        s << total << ">=" << Value(c.ODBROJADAV) << "  and ";
    } else {
        s << "d.aktivan=" << Value(c.OZNAKA) << " and " << total << ">=" << Value(c.ODBROJADAV)
          << " and ";
    }
    s << total << "<=" << Value(c.DOBROJADAV) << " order by d.aktivan,d.prezime,d.ime";
    runListing(s, {"Davatelji", "Ispis davatelja prema oznaci", statusLine(c.OZNAKA), {}},
               layoutKeyOf("DAV_OZN"));
}

void byBloodGroup(ReportCriteria& c) {
    std::string line = statusLine(c.OZNAKA);
    std::vector<std::string> groups;
    for (const std::string& group : c.KRVNAGRUPA) {
        if (!clipped(group).empty()) {
            line += " " + clipped(group);
            groups.push_back(clipped(group));
        }
    }
    QXPODACI.free();
    if (groups.empty()) {
        // Without a group the condition would be unbalanced: no list, and the user is told why.
        rt::ui::messageAbout(
            "LOC:KRVNAGRUPA_1",
            cp("Nije odabrana nijedna krvna grupa.|Označite barem jednu krvnu grupu."), {},
            rt::ui::Icon::None);
        return;
    }
    BoundStatement s;
    s << std::string_view(personColumns()) << "d.aktivan," << total << " FROM davatelji d where "
      << total << ">=" << Value(c.ODBROJADAV) << "  and " << total << "<=" << Value(c.DOBROJADAV)
      << " and ";
    if (c.OZNAKA != "S") {
        s << "d.aktivan=" << Value(c.OZNAKA) << " and ";
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        s << (i == 0 ? "(d.krvnagrupa=" : " or d.krvnagrupa=") << Value(groups[i]);
    }
    s << ") order by d.aktivan,d.prezime,d.ime";
    if (!QXREPORT.isOpen()) {
        CHECKOPEN(QXREPORT);
    }
    GLO_UPIT = s.shown();
    if (!QXREPORT.sql(s.text(), s.parameters())) {
        rt::ui::message(s.shown(), "", rt::ui::Icon::None);
        return;
    }
    fillHeader({"Davatelji", "Davatelji prema krvnoj grupi", line, {}});
    PRIPREMI_ISPIS(layoutKeyOf("DAV_KRVNA_GRUPA"));
}

void byNumberOfDonations(ReportCriteria& c) {
    BoundStatement s;
    s << "SELECT Concat(d.prezime,\" \",d.ime)," << std::string_view(oibOf("d"))
      << ",d.datumr,d.spol,d.krvnagrupa,d.adresa,"
         "d.mjesto,"
      << total << " FROM davatelji d where " << total << ">=" << Value(c.ODBROJADAV) << " and "
      << total << "<=" << Value(c.DOBROJADAV) << " order by " << total << ",d.prezime,d.ime";
    runListing(s,
               {"Davatelji",
                "Ispis davatelja prema broju davanja",
                "Od " + rt::numberText(c.ODBROJADAV) + ", do " + rt::numberText(c.DOBROJADAV) +
                    " davanja ",
                {}},
               layoutKeyOf("DAV_BROJ_DAV"));
}

} // namespace

void registerDonorLists() {
    registerReportCode("DAV_DATUMR", byDateOfBirth);
    registerReportCode("DAV_RODENDANI", birthdays);
    registerReportCode("DAV_SPOL", bySex);
    registerReportCode("DAV_PREB", byResidence);
    registerReportCode("DAV_MJESTOR", byOrganisation);
    registerReportCode("DAV_OZN", byStatus);
    registerReportCode("DAV_KRVNA_GRUPA", byBloodGroup);
    registerReportCode("DAV_BROJ_DAV", byNumberOfDonations);
}

} // namespace reports
