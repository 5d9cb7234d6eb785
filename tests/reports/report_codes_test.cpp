// The report codes of the report menu over a small database of four donors, their drives and
// donations: for every code the rows that reach the data view (one column of each row), their
// count, the layout key and the header texts.

#include "reports/lists/list_layouts.h"
#include "reports/lists/report_codes.h"
#include "reports/report_menu.h"
#include "runtime/core/date.h"
#include "runtime/core/picture.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/data_view_call.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"
#include "tests/support/patience.h"
#include "tests/support/register_window_test.h"
#include "tests/support/relayed_server.h"

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>

namespace {

using registerstest::RegisterWindowTest;
using reports::ReportCriteria;
using namespace std::chrono_literals;

// Turns a calendar date into the day number the tables store. The SQL below writes these as bare
// integers through n(), so every date column compares as a plain number.
rt::DayNumber D(int year, int month, int day) {
    return rt::dayNumberOf(year, month, day);
}

// Formats a number for the SQL text and for expected cells. Day numbers go through it too, so an
// expected date cell such as n(D(2025, 2, 1)) is the raw day number and not a formatted date.
std::string n(long long value) {
    return std::to_string(value);
}

// What the data view received when the code opened it.
struct Received {
    // Set only by captureDataView. It stays false when a code refuses with a message and opens no
    // view, which the refusal tests check.
    bool opened = false;
    // The layout key the code passed to the data view. It is compared with "Solvara_" plus the
    // code, except for the date and award checks.
    std::string key;
    std::vector<std::vector<std::string>> rows; // POLJE[0..], UTF-8, trailing blanks cut
    // The four header texts from QXIPIS, converted and clipped like the cells.
    std::string title, subtitle, criteria, note;
};

// Guards received. captureDataView writes it on the thread started by run(), and the test reads it
// on its own thread after waitUntilAllEnded.
std::mutex receivedMutex;
Received received;

// Clips the CP1250 field before converting it, so a cell or header arrives without the padding of
// its fixed-width field.
std::string utf8(std::string_view cp1250) {
    return rt::cp1250ToUtf8(std::string(rt::clip(cp1250)));
}

// Registered as the data view in SetUp; the second argument is not used. It copies every record of
// QXPODACI, cell by cell from POLJE[0], and the four header fields of QXIPIS, all under the mutex.
void captureDataView(std::string_view key, std::int32_t, shell::ListFill fill) {
    // The fill runs to its end first, so the records read below are all the rows of the list.
    fill.runToEnd();
    const std::lock_guard lock(receivedMutex);
    received.opened = true;
    received.key = std::string(key);
    // Cleared because received is shared by every run() of a test; run() resets it as well.
    received.rows.clear();
    // QXPODACI records are read from number 1 up to records(), so an empty list leaves rows empty.
    for (std::size_t i = 1; i <= QXPODACI.records(); ++i) {
        QXPODACI.get(i);
        auto& row = received.rows.emplace_back();
        for (const auto& cell : QXPODACI.buffer().POLJE) {
            row.push_back(utf8(cell.view()));
        }
    }
    received.title = utf8(QXIPIS.DOKUMENT.view());
    received.subtitle = utf8(QXIPIS.DOKOPIS.view());
    received.criteria = utf8(QXIPIS.UVJETI.view());
    received.note = utf8(QXIPIS.NAPOMENA.view());
}

// One code run with its criteria and what the data view should receive. The fields after note take
// their defaults unless a case lists them: KRIVIDATUMIDAVANJA, for example, gives messages 0,
// padded false and numbered false in that order.
struct Case {
    const char* code;
    std::function<void(ReportCriteria&)> set; // criteria besides the start values
    rt::DayNumber from, to;                   // GLO:ODDATUMA, GLO:DODATUMA
    // An index into the cells of a row. With numbered set, index 0 holds the running number, so
    // DAV_RODENDANI compares index 4 for the ages 56, 41 and 26.
    int column;                               // the cell compared (1: first column)
    std::vector<std::string> cells;           // that cell of every row, without its blanks
    const char* title;
    const char* subtitle;
    std::string criteria;
    std::string note;
    int messages = 0;         // messages answered before the list
    // The two blanks are checked, then cut before the cell is compared with cells.
    bool padded = true;       // every compared cell begins with two blanks
    // Checked as i+1 for row i of the list.
    bool numbered = true;     // cell 1 is the running number
    // Only the first message is matched against this text; run() answers the others whatever they
    // say.
    const char* message = ""; // a text of the first message answered
};

// Seeds a small database of four donors, their drives, donations and awards, then runs report
// codes the way the menu does. Each run records the data view in received.
class ReportCodesTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        // Returns early when the base fixture skipped or failed, so no seeding is attempted then.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The report windows and the capturing data view are registered before any code runs, so a
        // code that opens a data view reaches captureDataView.
        reports::registerReportWindows();
        shell::registerDataView(captureDataView);
        // QSETUP is emptied and refilled with the invitation parameters. ZABRANATRAJNAGODINE 40 is
        // the age past which Petra (41) is told and not invited.
        QSETUP.free();
        for (const auto& [name, value] : {std::pair{"KORNAZIV", "Društvo"},
                                          {"KORADRESA", "Ilica 1"},
                                          {"KORMJESTO", "Zagreb"},
                                          {"ZABRANAMJM", "3"},
                                          {"ZABRANAMJZ", "4"},
                                          {"DANIDOZABRANE", "0"},
                                          {"MJESECINEDAVANJA", "12"},
                                          {"ZABRANAMJ65GODINA", "4"},
                                          {"ZABRANATRAJNAGODINE", "40"}}) {
            // The buffer is cleared before each record, so no field of the previous pair is added
            // again.
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = cp(name);
            QSETUP.buffer().OPISNAREDBE = cp(value);
            QSETUP.add();
        }
        // Three places by code. Codes 1 and 2 bound the DAV_PREB range of one case, and the postal
        // codes reach the labels as "10000 Zagreb".
        sql("INSERT INTO naselja (sifranaselja, nazivnaselja, ptt) VALUES (1, 'Zagreb', '10000'), "
            "(2, 'Sisak', '44000'), (3, 'Varaždin', '42000')");
        sql("INSERT INTO organizacije (id, naziv) VALUES (1, 'INA'), (2, 'HEP')");
        // Four donors. The OIB column is a number, so Ana's leading zero is not stored and the
        // lists must put it back. Marko has day 0 for a birth date, group X and no donations;
        // Petra has 990 earlier donations and 9 counted.
        sql("INSERT INTO davatelji (id, prezime, ime, oib, datumr, spol, krvnagrupa, aktivan, "
            "brojdarivanjado, brojdavanja, id_prebivalista, mjesto, adresa, id_organizacije, "
            "nazivorganizacije) VALUES "
            "(1, 'Horvat', 'Ana', 1234567896, " + // the OIB 01234567896

            n(D(2000, 2, 29)) +
            ", 'Z', 'A+', 'A', 2, 1, 1, 'Zagreb', 'Ilica 5', 1, 'INA'), "
            "(2, 'Kovač', 'Ivan', NULL, " +
            n(D(1970, 3, 15)) +
            ", 'M', '0-', 'P', 0, 10, 2, 'Sisak', 'Trg 2', 2, 'HEP'), "
            "(3, 'Babić', 'Marko', NULL, 0, 'M', 'X', 'A', 0, 0, 1, 'Zagreb', 'Vlaška 3', 0, ''), "
            "(4, 'Jurić', 'Petra', NULL, " +
            n(D(1985, 3, 10)) +
            ", 'Z', '0-', 'A', 990, 9, 3, 'Varaždin', 'Kapucinski 1', 1, 'INA')");
        // Drives 1 and 2, each held on a single day, with the site the donations name.
        sql("INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES "
            "(1, 'Akcija Zagreb', " +
            n(D(2026, 1, 10)) + ", " + n(D(2026, 1, 10)) +
            ", 1, 'KBC Zagreb'), (2, 'Akcija Sisak', " + n(D(2026, 5, 5)) + ", " +
            n(D(2026, 5, 5)) + ", 2, 'OB Sisak')");
        // Builds one VALUES tuple. The drive number fills both id_akcije and id_davalista, so
        // drive 99 also names a site that no drive has.
        const auto donation = [](int id, int donor, const char* surname, const char* name,
                                 rt::DayNumber day, int drive, const char* site, int serial) {
            return "(" + n(id) + ", " + n(donor) + ", '" + surname + "', '" + name + "', " +
                   n(day) + ", " + n(drive) + ", " + n(drive) + ", '" + site + "', " + n(serial) +
                   ")";
        };
        // Eight donations with edge cases: drive 99, which does not exist; 16 June 2026, one day
        // after the fixed today; 31 December 1899, before the 1900 start; and Petra's serials 998
        // and 999. Row ids 7 and 8 are the ones KRIVIDATUMIDAVANJA lists.
        sql("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije, "
            "id_davalista, nazivdavalista, brdavanja) VALUES " +
            donation(1, 1, "Horvat", "Ana", D(2026, 1, 10), 1, "KBC Zagreb", 3) + ", " +
            donation(2, 2, "Kovač", "Ivan", D(2026, 1, 10), 1, "KBC Zagreb", 9) + ", " +
            donation(3, 2, "Kovač", "Ivan", D(2026, 5, 5), 2, "OB Sisak", 10) + ", " +
            donation(4, 4, "Jurić", "Petra", D(2026, 5, 5), 2, "OB Sisak", 999) + ", " +
            donation(5, 4, "Jurić", "Petra", D(2025, 2, 1), 1, "KBC Zagreb", 998) + ", " +
            donation(6, 1, "Horvat", "Ana", D(2025, 3, 1), 99, "Nepoznato", 2) + ", " +
            donation(7, 3, "Babić", "Marko", D(2026, 6, 16), 1, "KBC Zagreb", 0) + ", " +
            donation(8, 1, "Horvat", "Ana", D(1899, 12, 31), 99, "Nepoznato", 0));
        // Last donation and ban: Ana's ban 100 days (4 months), Ivan's 92 (3 months), Petra's
        // 60 (2 months, 4 expected); Marko has neither date.
        const auto dates = [](int donor, rt::DayNumber last, int days) {
            // Both columns hold day numbers, so the ban day is the last day plus the days. For Ana
            // that is 10 January 2026 plus 100.
            return "UPDATE davatelji SET datzaddarivanja = " + n(last) +
                   ", zabranadarivanjado = " + n(last + days) + " WHERE id = " + n(donor);
        };
        sql(dates(1, D(2026, 1, 10), 100));
        sql(dates(2, D(2026, 5, 5), 92));
        sql(dates(4, D(2026, 5, 5), 60));
        // Drive 3 runs from 1 to 2 July 2026 and is the drive the invitation fills use. Drive 4
        // has day 0 for both dates, which AKCIJA_POZIV refuses.
        sql("INSERT INTO akcije (id, opis, datum, dodatuma) VALUES (3, 'Akcija Varaždin', " +
            n(D(2026, 7, 1)) + ", " + n(D(2026, 7, 2)) + "), (4, 'Bez datuma', 0, 0)");
        // Award categories: 1 for men from 10 donations, 2 for women from 3, and 3 for either sex
        // from 1. Their numbers and names appear in subtitles such as "Za 3. Zlatna značka".
        sql("INSERT INTO katpriznanja (id, opis, spol, min, katod, katdo) VALUES "
            "(1, 'Srebrna značka', 'M', 10, 10, 19), (2, 'Zlatna značka', 'Z', 3, 3, 20), "
            "(3, 'Zahvalnica', '', 1, 1, 999)");
        // Award rows: Ivan's not received, Ana's not received with day 0, Petra's received in
        // 2020, and Petra's marked "XX", neither DA nor NE, which PRIZNANJA_KONTROLA lists.
        sql("INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
            "primiopriznanje, datum, datumprimitka) VALUES "
            "(1, 2, 'Kovač', 'Ivan', 1, 'NE', " +
            n(D(2026, 1, 10)) +
            ", 0), (2, 1, 'Horvat', 'Ana', 2, 'NE', 0, 0), "
            "(3, 4, 'Jurić', 'Petra', 2, 'DA', " +
            n(D(2020, 5, 1)) + ", " + n(D(2020, 5, 1)) +
            "), (4, 4, 'Jurić', 'Petra', 3, 'XX', 0, 0)");
    }

    // Runs the code on a thread of its own, as the menu does, with its tables open.
    void run(const std::string& code, ReportCriteria criteria, rt::DayNumber from, rt::DayNumber to,
             int messages = 0, const char* first = "") {
        {
            // received is reset first. A code that opens no view then leaves opened false instead
            // of the previous run's state.
            const std::lock_guard lock(receivedMutex);
            received = Received{};
        }
        // The code, criteria and dates are captured by value. The lambda is mutable so that
        // runReportCode can take the criteria copy and change it on its own thread.
        start([code, criteria, from, to]() mutable {
            // Today is fixed at 15 June 2026 for the code's thread. Ages, the donation of
            // "tomorrow" and the expected "do 15.06.2026" then do not depend on the real date.
            const rt::FixedClockForTests clock(D(2026, 6, 15));
            // The period globals are set inside the thread, before the code reads them.
            GLO_ODDATUMA = from;
            GLO_DODATUMA = to;
            // The tables the codes read are held open by these TableUse objects for as long as the
            // code runs on this thread.
            shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), evidencija(EVIDENCIJA),
                zupanije(ZUPANIJE), naselja(NASELJA), qxreport(QXREPORT), kategorije(KATPRIZNANJA),
                priznanja(EVIDENCIJAPRIZNANJA);
            reports::runReportCode(code, criteria);
        });
        // Each expected message is awaited with idle() and answered OK. Only the first is matched
        // by text; the rest are matched with an empty pattern.
        for (int i = 0; i < messages; ++i) {
            idle();
            ASSERT_TRUE(ui->findMessage(i == 0 ? cp(first) : "").has_value())
                << code << " " << first << ui->describe();
            ui->answerMessage("OK");
        }
        // The last idle() lets the code finish after the final answer. waitUntilAllEnded then
        // waits for the started work, within the patience.
        idle();
        ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << code << ui->describe();
    }
};

// An OIB is its eleven digits in every list that shows it, a leading zero included (Ana's OIB
// is 01234567896); the data view and its exports take the cells as the lists fill them.
TEST_F(ReportCodesTest, EveryListShowsTheOibWithItsLeadingZero) {
    // today equals the clock fixed in run(), so the period ends on that fixed day.
    const rt::DayNumber start = D(1900, 1, 1), today = D(2026, 6, 15);
    const auto none = [](ReportCriteria&) {};
    // PRIZNANJA_KAND and PRIZNAJA_DOL refuse without one sex and an existing category, so these
    // lists get Z and category 2.
    const auto women = [](ReportCriteria& c) {
        c.SPOL = "Z";
        c.ODKATEGORIJE = 2;
    };
    // Only what is needed to reach Ana's row in each list. The cells themselves are searched,
    // whatever their column.
    const struct {
        const char* code;
        std::function<void(ReportCriteria&)> set;
        rt::DayNumber from, to;
        int messages;
    } cases[] = {
        {"DAV_DATUMR", none, start, today, 0},
        {"DAV_RODENDANI", none, D(2026, 3, 1), D(2026, 3, 31), 0},
        {"DAV_SPOL", none, start, today, 0},
        {"DAV_OZN", none, start, today, 0},
        {"DAV_KRVNA_GRUPA", none, start, today, 0},
        {"DAV_BROJ_DAV", none, start, today, 0},
        {"DAV_MJESTOR", [](ReportCriteria& c) { c.ODSIFREORG = c.DOSIFREORG = 1; }, start, today,
         0},
        {"PRIZNANJA_KAND", women, start, today, 0},
        {"PRIZNAJA_DOL", [](ReportCriteria& c) { c.ODKATEGORIJE = 2; }, start, today, 0},
        {"KRIVIDATUMIDAVANJA", none, start, today, 0},
    };
    // Each code runs over the same seeded data and must show Ana's OIB at least once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ReportCriteria criteria;
        c.set(criteria);
        run(c.code, criteria, c.from, c.to, c.messages);
        const std::lock_guard lock(receivedMutex);
        ASSERT_TRUE(received.opened);
        int shown = 0;
        // A cell may hold the OIB alone or after the name: either way its eleven digits.
        const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
        for (const auto& row : received.rows) {
            for (const std::string& cell : row) {
                // Searches for the ten digits the stored integer keeps. The check below then asks
                // for the zero before them and no further digit before that zero.
                const std::size_t at = cell.find("1234567896");
                if (at == std::string::npos) {
                    continue;
                }
                // "01234567896" at position 1 passes. "1234567896" alone fails at >= 1, and
                // "001234567896" fails because the character before the zero is a digit.
                EXPECT_TRUE(at >= 1 && cell[at - 1] == '0' && (at == 1 || !isDigit(cell[at - 2])))
                    << "[" << cell << "]";
                ++shown;
            }
        }
        // At least one cell must show the OIB, so a list that leaves Ana out fails as well.
        EXPECT_GT(shown, 0);
    }
}

TEST_F(ReportCodesTest, EveryCodeListsItsRowsUnderItsHeader) {
    // today equals the clock fixed in run(), so the expected criteria texts end on 15.06.2026.
    const rt::DayNumber start = D(1900, 1, 1), today = D(2026, 6, 15);
    const auto none = [](ReportCriteria&) {};
    // The eight groups as the criteria text lists them when all are ticked. They are appended
    // after the status words in the first DAV_KRVNA_GRUPA case.
    const std::string allGroups = " A+ B+ AB+ 0+ A- B- AB- 0-";
    // Several cases run the same code with different criteria or compared columns. Each case is a
    // separate run of the code over the same data.
    const Case cases[] = {
        {"DAV_DATUMR",
         none,
         start,
         today,
         1,
         {"Kovač Ivan", "Jurić Petra", "Horvat Ana"},
         "Davatelji",
         "Ispis davatelja prema datumu rođenja",
         "Od 01.01.1900, do 15.06.2026",
         ""},
        {"DAV_DATUMR",
         none,
         D(1980, 1, 1),
         D(1990, 12, 31),
         1,
         {"Jurić Petra"},
         "Davatelji",
         "Ispis davatelja prema datumu rođenja",
         "Od 01.01.1980, do 31.12.1990",
         ""},
        // Birthdays in March of this year: 29 February 2000 has its birthday on 1 March.
        {"DAV_RODENDANI",
         none,
         D(2026, 3, 1),
         D(2026, 3, 31),
         1,
         {"Kovač Ivan", "Jurić Petra", "Horvat Ana"},
         "Davatelji",
         "Ispis davatelja s rođendanom",
         "Od 01.03.2026 do 31.03.2026",
         ""},
        {"DAV_RODENDANI",
         none,
         D(2026, 3, 1),
         D(2026, 3, 31),
         4,
         {"56", "41", "26"},
         "Davatelji",
         "Ispis davatelja s rođendanom",
         "Od 01.03.2026 do 31.03.2026",
         ""},
        // Day 0 is 28 December 1800: the donor without a date of birth is 226 this year.
        {"DAV_RODENDANI",
         [](ReportCriteria& c) { c.ODBROJADAV = 0; },
         D(2026, 12, 1),
         D(2026, 12, 31),
         4,
         {"226"},
         "Davatelji",
         "Ispis davatelja s rođendanom",
         "Od 01.12.2026 do 31.12.2026",
         ""},
        // By sex with the counts 1 to 999: the donor without donations is left out.
        {"DAV_SPOL",
         none,
         start,
         today,
         1,
         {"Kovač Ivan", "Horvat Ana", "Jurić Petra"},
         "Davatelji",
         "Ispis davatelja prema spolu",
         "Muški i ženski",
         ""},
        {"DAV_SPOL",
         [](ReportCriteria& c) { c.SPOL = "M"; },
         start,
         today,
         1,
         {"Kovač Ivan"},
         "Davatelji",
         "Ispis davatelja prema spolu",
         "Muški",
         ""},
        {"DAV_SPOL",
         [](ReportCriteria& c) { c.SPOL = "Z"; },
         start,
         today,
         1,
         {"Horvat Ana", "Jurić Petra"},
         "Davatelji",
         "Ispis davatelja prema spolu",
         "Ženski",
         ""},
        {"DAV_SPOL",
         [](ReportCriteria& c) { c.ODBROJADAV = c.DOBROJADAV = 0; },
         start,
         today,
         1,
         {"Babić Marko"},
         "Davatelji",
         "Ispis davatelja prema spolu",
         "Muški i ženski",
         ""},
        {"DAV_PREB",
         [](ReportCriteria& c) {
             // Codes 1 to 2, with the names that the criteria text shows beside them: "Od 1
             // Zagreb, do 2 Sisak". Without names the next case shows "Od 0 , do 1 ".
             c.ODSIFRE = 1;
             c.DOSIFRE = 2;
             c.NAZIVI[4].ODSIFRE = cp("Zagreb");
             c.NAZIVI[4].DOSIFRE = cp("Sisak");
         },
         start,
         today,
         1,
         {"Kovač Ivan", "Horvat Ana"},
         "Davatelji",
         "Ispis davatelja prema mjestu prebivališta",
         "Od 1 Zagreb, do 2 Sisak",
         ""},
        {"DAV_PREB",
         [](ReportCriteria& c) { c.DOSIFRE = 1; },
         start,
         today,
         10,
         {"1"},
         "Davatelji",
         "Ispis davatelja prema mjestu prebivališta",
         "Od 0 , do 1 ",
         ""},
        {"DAV_MJESTOR",
         [](ReportCriteria& c) { c.ODSIFREORG = c.DOSIFREORG = 1; },
         start,
         today,
         1,
         {"Horvat Ana", "Jurić Petra"},
         "Davatelji",
         "Ispis davatelja prema organizaciji rada",
         "Od 1 , do 1 ",
         ""},
        {"DAV_OZN",
         none,
         start,
         today,
         1,
         {"Horvat Ana", "Jurić Petra", "Kovač Ivan"},
         "Davatelji",
         "Ispis davatelja prema oznaci",
         "Aktivni, Pasivni, Ostalo, Umrli",
         ""},
        {"DAV_OZN",
         [](ReportCriteria& c) { c.OZNAKA = "P"; },
         start,
         today,
         1,
         {"Kovač Ivan"},
         "Davatelji",
         "Ispis davatelja prema oznaci",
         "Pasivni",
         ""},
        // Every group: the donor of group X is not listed (nor the one without donations).
        {"DAV_KRVNA_GRUPA",
         none,
         start,
         today,
         1,
         {"Horvat Ana", "Jurić Petra", "Kovač Ivan"},
         "Davatelji",
         "Davatelji prema krvnoj grupi",
         "Aktivni, Pasivni, Ostalo, Umrli" + allGroups,
         ""},
        {"DAV_KRVNA_GRUPA",
         [](ReportCriteria& c) {
             // Only the last slot of KRVNAGRUPA stays ticked. The expected "Pasivni 0-" and the
             // statement test show that slot is group 0-.
             c.OZNAKA = "P";
             for (int i = 0; i < 7; ++i) {
                 c.KRVNAGRUPA[i].clear();
             }
         },
         start,
         today,
         1,
         {"Kovač Ivan"},
         "Davatelji",
         "Davatelji prema krvnoj grupi",
         "Pasivni 0-",
         ""},
        {"DAV_BROJ_DAV",
         none,
         start,
         today,
         1,
         {"Horvat Ana", "Kovač Ivan", "Jurić Petra"},
         "Davatelji",
         "Ispis davatelja prema broju davanja",
         "Od 1, do 999 davanja",
         ""},
        // The donation with a drive that does not exist is not on the card.
        {"DAV_KARTICA",
         [](ReportCriteria& c) { c.SIFRADAVATELJA = 1; },
         start,
         today,
         3,
         {"Akcija Zagreb"},
         "Kartica davanja",
         "Ispis kartice davanja",
         "Horvat Ana, datum rođenja: 29.02.2000, spol: Z, krvna grupa:A+",
         "Adresa: Ilica 5, Zagreb, organizacija: 1 INA"},
        {"DAV_KARTICA",
         [](ReportCriteria& c) { c.SIFRADAVATELJA = 4; },
         start,
         today,
         1,
         {n(D(2025, 2, 1)), n(D(2026, 5, 5))},
         "Kartica davanja",
         "Ispis kartice davanja",
         "Jurić Petra, datum rođenja: 10.03.1985, spol: Z, krvna grupa:0-",
         "Adresa: Kapucinski 1, Varaždin, organizacija: 1 INA"},
        {"DAV_DATUM",
         none,
         D(2026, 1, 1),
         today,
         1,
         {"Horvat", "Kovač", "Jurić", "Kovač"},
         "Evidencija davanja",
         "Ispis davanja prema datumu akcije",
         "Od 01.01.2026, do 15.06.2026",
         ""},
        {"DAV_DATUM",
         none,
         today,
         D(2026, 1, 1),
         1,
         {},
         "Evidencija davanja",
         "Ispis davanja prema datumu akcije",
         "Od 15.06.2026, do 01.01.2026",
         ""},
        // Petra gave before the period; Ana's earlier donation names no drive.
        {"DAV_PRVO_DAVANJE_PER",
         none,
         D(2026, 1, 1),
         today,
         1,
         {"Horvat", "Kovač"},
         "Ispis prvog davanja",
         "Ispis prvog davanja",
         "Od 01.01.2026, do 15.06.2026",
         "",
         1},
        {"DAV_AKCIJA",
         [](ReportCriteria& c) { c.IDAKCIJE = 2; },
         start,
         today,
         1,
         {"Jurić", "Kovač"},
         "Evidencija davanja",
         "Ispis davanja prema akciji",
         "",
         "Akcija broj: 2 Akcija Sisak, 05.05.2026, davalište: OB Sisak"},
        {"DAV_BROJ_DAV_ZA",
         none,
         D(2026, 1, 1),
         today,
         7,
         {"3", "9", "10", "999"},
         "Evidencija po broju",
         "Ispis davatelja prema broju davanja",
         "Od 1, do 999 davanja, od datuma: 01.01.2026, do 15.06.2026",
         ""},
        {"DAV_BROJ_DAV_ZA",
         [](ReportCriteria& c) { c.ODBROJADAV = c.DOBROJADAV = 1; },
         D(2026, 1, 1),
         today,
         1,
         {},
         "Evidencija po broju",
         "Ispis davatelja prema broju davanja",
         "Od 1, do 1 davanja, od datuma: 01.01.2026, do 15.06.2026",
         ""},
        {"MJESTA_SVA",
         none,
         start,
         today,
         3,
         {"Sisak", "Varaždin", "Zagreb"},
         "Naselja",
         "Ispis svih naselja",
         "",
         ""},
        {"PRIZNANJA_KAND",
         [](ReportCriteria& c) {
             // NAZIVI[11] gives only the start place and the end organisation. The criteria text
             // therefore shows the two empty ends: "Od mjesta Zagreb, do . Od organizacije , do
             // HEP".
             c.SPOL = "Z";
             c.ODKATEGORIJE = 2;
             c.NAZIVI[11].ODSIFRE = "Zagreb";
             c.NAZIVI[11].DOSIFREORG = "HEP";
         },
         start,
         today,
         2,
         {"Horvat Ana"},
         "Kandidati za priznanja",
         "Za 3. Zlatna značka",
         "Od mjesta Zagreb, do . Od organizacije , do HEP",
         "",
         0,
         false},
        {"PRIZNANJA_KAND",
         [](ReportCriteria& c) {
             c.SPOL = "Z";
             c.ODKATEGORIJE = 2;
         },
         start,
         today,
         10,
         {"3"},
         "Kandidati za priznanja",
         "Za 3. Zlatna značka",
         "Od mjesta , do . Od organizacije , do ",
         "",
         0,
         false},
        {"PRIZNANJA_PRED",
         [](ReportCriteria& c) {
             c.SPOL = "Z";
             c.ODKATEGORIJE = 2;
         },
         start,
         today,
         9,
         {n(D(2020, 5, 1))},
         "Primljena priznanja",
         "Za 3. Zlatna značka",
         "Od mjesta , do . Od organizacije , do ",
         ""},
        {"PRIZNAJA_DOL",
         [](ReportCriteria& c) {
             c.SPOL = "M";
             c.ODKATEGORIJE = 1;
         },
         start,
         today,
         2,
         {"Kovač Ivan"},
         "Ne predana priznanja",
         "Za 10. Srebrna značka",
         "Od mjesta , do . Od organizacije , do ",
         ""},
        {"PRIZNAJA_DOL",
         [](ReportCriteria& c) { c.ODKATEGORIJE = 2; },
         start,
         today,
         2,
         {"Horvat Ana"},
         "Ne predana priznanja",
         "Za 3. Zlatna značka",
         "Od mjesta , do . Od organizacije , do ",
         ""},
        // Ana and Ivan have no award row of the category: only Petra's "XX" is listed.
        {"PRIZNANJA_KONTROLA",
         [](ReportCriteria& c) { c.ODKATEGORIJE = 3; },
         start,
         today,
         2,
         {"Jurić Petra"},
         "Kontrola priznanja",
         "Darivatelja s pravom priznanja, a krivom oznakom",
         "Od mjesta , do . Od organizacije , do ",
         "Za broj davanja: 1",
         0,
         false},
        // Petra (41) is older than the 40 years of ZABRANATRAJNAGODINE: told, not listed.
        // The note names the places and organisations chosen on tab 13, where the list runs.
        {"AKCIJA_POZIV",
         [](ReportCriteria& c) {
             // Drive 3 is counted from 10 July 2026. The expected note shows the names set in
             // NAZIVI[13], while the Sisak set in NAZIVI[12] appears nowhere.
             c.AKCIJA = 3;
             c.ODDATUMA = D(2026, 7, 10);
             c.NAZIVI[13].ODSIFRE = "Zagreb";
             c.NAZIVI[13].DOSIFREORG = "HEP";
             c.NAZIVI[12].DOSIFRE = "Sisak";
         },
         start,
         today,
         2,
         {"Horvat Ana"},
         "Poziv na akciju",
         "Ispis poziva na akciju",
         "Ispis davatelja koji mogu pristupiti darivanju krvi 10.07.2026",
         "Od mjesta Zagreb, do . Od organizacije , do HEP",
         1,
         true,
         true,
         "Davatelj: 4 - Jurić Petra nije pozvan na akciju!|Ima više od 40 godina!"},
        // 60 days after a woman's last donation is month 2, not 4; both dates 0 is month 12.
        {"KRIVIDATUMI",
         none,
         start,
         today,
         11,
         {"12", "2"},
         "Neispravni datumi",
         "Ispis neispravnih datuma nemogućnosti davanja",
         "",
         "",
         0,
         false},
        // The donations of tomorrow and of 31 December 1899, with the donation rows' numbers.
        {"KRIVIDATUMIDAVANJA",
         none,
         start,
         today,
         0,
         {"7", "8"},
         "Kontrola davanja",
         "Davatelji s krivim datumima",
         "Manji od 01.01.1900 i veći od 15.06.2026",
         " ",
         0,
         false,
         false},
        // Award rows not given yet (day 0) lie before 1 January 1900.
        {"KRIVIDATUMIPRIZNANJA",
         none,
         start,
         today,
         0,
         {"2", "4"},
         "Kontrola priznanja",
         "Davatelji s krivim datumima",
         "Manji od 01.01.1900 i veći od 15.06.2026",
         " ",
         0,
         false,
         false},
    };
    // The rows are checked under the mutex, after run() has waited for the code's thread to end.
    for (const Case& c : cases) {
        ReportCriteria criteria;
        c.set(criteria);
        run(c.code, criteria, c.from, c.to, c.messages, c.message);
        const std::lock_guard lock(receivedMutex);
        // Identifies the failing case in every message, since several cases share a code.
        const std::string what = std::string(c.code) + " " + c.criteria;
        ASSERT_TRUE(received.opened) << what;
        // The date-check codes may open one of several keys, and PRIZNANJA_KONTROLA has a key of
        // its own. Every other code opens "Solvara_" plus its code.
        if (std::string(c.code).starts_with("KRIVIDATUMI")) {
            EXPECT_TRUE(received.key.starts_with("Solvara_kontrola_datuma_") ||
                        received.key == "Solvara_KRIVIDATUMI")
                << what;
        } else if (std::string(c.code) == "PRIZNANJA_KONTROLA") {
            EXPECT_EQ(received.key, "Solvara_kontrola_priznanja");
        } else {
            EXPECT_EQ(received.key, std::string("Solvara_") + c.code) << what;
        }
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < received.rows.size(); ++i) {
            if (c.numbered) {
                EXPECT_EQ(received.rows[i][0], std::to_string(i + 1)) << what;
            }
            // The compared cell of each row. An empty list leaves cells empty, as the reversed
            // DAV_DATUM period expects.
            const std::string& cell = received.rows[i][static_cast<std::size_t>(c.column)];
            if (c.padded) {
                EXPECT_EQ(cell.substr(0, 2), "  ") << what;
                // min keeps substr from going past the end of a cell shorter than two characters,
                // where it would throw.
                cells.push_back(cell.substr(std::min<std::size_t>(2, cell.size())));
            } else {
                cells.push_back(cell);
            }
        }
        EXPECT_EQ(cells, c.cells) << what;
        // The layout shipped for the key titles every cell that the list fills.
        const auto& layouts = reports::listLayouts();
        const auto shipped = std::find_if(layouts.begin(), layouts.end(),
                                          [&](const auto& l) { return l.key == received.key; });
        ASSERT_NE(shipped, layouts.end()) << what;
        // lastFilled is one past the last non-blank index over all rows. A row filled in cells 0
        // to 5 and blank after gives 6, so the layout needs at least six columns.
        std::size_t lastFilled = 0;
        for (const auto& row : received.rows) {
            for (std::size_t k = 0; k < row.size(); ++k) {
                if (!rt::trim(row[k]).empty()) {
                    lastFilled = std::max(lastFilled, k + 1);
                }
            }
        }
        EXPECT_GE(shipped->columns.size(), lastFilled) << what;
        EXPECT_EQ(received.title, c.title) << what;
        EXPECT_EQ(received.subtitle, c.subtitle) << what;
        // The expected text goes through cp and clip, like the captured CP1250 field. "Od 0 , do 1
        // " is therefore compared without its trailing blank.
        EXPECT_EQ(received.criteria, rt::cp1250ToUtf8(std::string(rt::clip(cp(c.criteria)))))
            << what;
        // The note is clipped the same way, so the " " of the KRIVIDATUMI cases compares with the
        // clipped field.
        EXPECT_EQ(received.note, std::string(rt::clip(c.note))) << what;
    }
}

// GLO_UPIT keeps the statement the code built. Its end shows the status and the one ticked group
// bound into it, followed by the sort order.
TEST_F(ReportCodesTest, TheBloodGroupListBindsItsCriteriaAndShowsThemInTheStatement) {
    ReportCriteria criteria;
    criteria.OZNAKA = "P";
    for (int i = 0; i < 7; ++i) {
        criteria.KRVNAGRUPA[i].clear();
    }
    run("DAV_KRVNA_GRUPA", criteria, D(1900, 1, 1), D(2026, 6, 15));
    // Read on the test thread only after run() has waited for the code to end.
    const std::string shown(rt::clip(GLO_UPIT.view()));
    EXPECT_TRUE(shown.ends_with("<=999 and d.aktivan='P' and (d.krvnagrupa='0-') order by "
                                "d.aktivan,d.prezime,d.ime"))
        << shown;
}

TEST_F(ReportCodesTest, NoBloodGroupTickedGivesAMessageAndNoList) {
    // A list shown before leaves no rows behind.
    run("DAV_SPOL", ReportCriteria{}, D(1900, 1, 1), D(2026, 6, 15));
    // Every group is cleared, so the code has nothing to select.
    ReportCriteria criteria;
    for (auto& group : criteria.KRVNAGRUPA) {
        group.clear();
    }
    {
        // Reset after the DAV_SPOL run, so opened reflects only the refused code.
        const std::lock_guard lock(receivedMutex);
        received = Received{};
    }
    // Started directly rather than through run(), because the message is found with message() and
    // only QXREPORT needs to be open.
    start([criteria]() mutable {
        shell::TableUse qxreport(QXREPORT);
        reports::runReportCode("DAV_KRVNA_GRUPA", criteria);
    });
    ASSERT_TRUE(message("Nije odabrana nijedna krvna grupa."));
    answer("OK");
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
    const std::lock_guard lock(receivedMutex);
    EXPECT_FALSE(received.opened);
    // QXPODACI held the DAV_SPOL rows before; zero records shows that the refused code emptied
    // them.
    EXPECT_EQ(QXPODACI.records(), 0U);
}

TEST_F(ReportCodesTest, AwardCandidatesNeedOneSexAndAnExistingCategory) {
    struct Refusal {
        const char* sex;
        std::int32_t category;
        const char* message;
    };
    // "S" is neither M nor Z, and category 77 has no row in katpriznanja. Each gives its own
    // message and no list.
    for (const Refusal& r : {Refusal{"S", 2, "Molim odaberite spol \"M\" ili \"Z\"."},
                             Refusal{"Z", 77, "Molim odaberite kategoriju."}}) {
        ReportCriteria criteria;
        criteria.SPOL = r.sex;
        criteria.ODKATEGORIJE = r.category;
        run("PRIZNANJA_KAND", criteria, D(1900, 1, 1), D(2026, 6, 15), 1, r.message);
        const std::lock_guard lock(receivedMutex);
        EXPECT_FALSE(received.opened) << r.message;
    }
}

TEST_F(ReportCodesTest, AnInvitationToADriveWithoutDatesIsRefused) {
    // Drive 4 exists but has day 0 for both dates, and drive 99 does not exist. Both give the same
    // message and no list.
    for (const std::int32_t drive : {4, 99}) {
        ReportCriteria criteria;
        criteria.AKCIJA = drive;
        criteria.ODDATUMA = D(2026, 7, 1);
        run("AKCIJA_POZIV", criteria, D(1900, 1, 1), D(2026, 6, 15), 1,
            "Upišite datume za akciju!!!");
        const std::lock_guard lock(receivedMutex);
        EXPECT_FALSE(received.opened) << drive;
    }
}

TEST_F(ReportCodesTest, ACardOfADonorThatDoesNotExistShowsNoEarlierDonor) {
    ReportCriteria criteria;
    criteria.SIFRADAVATELJA = 1;
    // The first run fills the card header with Ana's data.
    run("DAV_KARTICA", criteria, D(1900, 1, 1), D(2026, 6, 15));
    criteria.SIFRADAVATELJA = 77;
    // The second run, for a code with no donor row, is reset by run(). Its criteria come back
    // filled, so the view was opened again, but it must show empty fields and not Ana's.
    run("DAV_KARTICA", criteria, D(1900, 1, 1), D(2026, 6, 15), 1,
        "Davatelj sa šifrom 77 ne postoji.");
    const std::lock_guard lock(receivedMutex);
    EXPECT_TRUE(received.rows.empty());
    EXPECT_EQ(received.criteria, " , datum rođenja: , spol: , krvna grupa:");
}

} // namespace

namespace {

// The fills of a drive's mailing, in a working folder of their own (the label file is local).
class DriveFillTest : public ReportCodesTest {
protected:
    // Adds a working folder of its own and recorders for the windows the fills open.
    void SetUp() override {
        ReportCodesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Each test works in its own temporary folder, so files the fills write in the working
        // folder stay there. TearDown puts the previous folder back.
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
        opened.clear();
        // The SMS preview and the label window are replaced by recorders. opened logs which one
        // was shown, and the label window copies every ETIKETE record as "S1|S2|S3".
        shell::registerWindow("POZIVNAAKCIJESMSPREGLED", [] { opened.push_back("SMS"); });
        shell::registerWindow("DATOTEKAETIKETA", [] {
            opened.push_back("ETIKETE");
            // labels is cleared each time the window opens, so a later fill that writes no label
            // leaves it empty.
            labels.clear();
            ETIKETE.set();
            while (ETIKETE.next()) {
                labels.push_back(utf8(ETIKETE->S1.view()) + "|" + utf8(ETIKETE->S2.view()) + "|" +
                                 utf8(ETIKETE->S3.view()));
            }
        });
        // Ana gets a mobile number and the address the labels expect. The fill stores the number
        // as "385912345678".
        sql("UPDATE davatelji SET mobitel = '091 234 5678', adresa = 'Ilica 5' WHERE id = 1");
    }
    // The base teardown runs first. The folder is restored only when SetUp got as far as saving
    // it, since previous stays empty otherwise.
    void TearDown() override {
        ReportCodesTest::TearDown();
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }

    // Runs a fill for drive 3 counted from 10 July 2026, answering `messages` messages.
    void fill(void (*procedure)(ReportCriteria&), ReportCriteria criteria, int messages) {
        // The procedure and criteria are copied into the thread, as in run(), with today fixed at
        // 15 June 2026.
        start([procedure, criteria]() mutable {
            const rt::FixedClockForTests clock(D(2026, 6, 15));
            shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), naselja(NASELJA),
                qxreport(QXREPORT), pozivi(POZIV_AKCIJA);
            shell::TableUse etikete(ETIKETE, 1, shell::TableUse::OpenOnly{});
            procedure(criteria);
        });
        for (int i = 0; i < messages; ++i) {
            idle();
            // Messages are matched with an empty pattern, so any message is answered OK.
            ASSERT_TRUE(ui->findMessage("").has_value()) << ui->describe();
            ui->answerMessage("OK");
        }
        idle();
        ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    }

    // The tables, closed, reach the server through this owner from now on.
    static void throughTheRelay(const std::string& owner) {
        // The tables of this thread are closed first, so OTVORITABELE reopens them under the new
        // K_ODBC owner.
        rt::data::TableBase::closeAllOnThisThread();
        K_ODBC = owner;
        OTVORITABELE();
    }

    // Drive 3 runs from 1 to 2 July 2026, and ODDATUMA 10 July 2026 is the day the fills count
    // from.
    static ReportCriteria drive3() {
        ReportCriteria c;
        c.AKCIJA = 3;
        c.ODDATUMA = D(2026, 7, 10);
        return c;
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
    // static inline, because the window lambdas registered in SetUp capture nothing and reach
    // these directly. SetUp and prepare() clear opened.
    static inline std::vector<std::string> opened;
    static inline std::vector<std::string> labels;
};

TEST_F(DriveFillTest, SmsInvitationsContinueTheDrivesSerialNumbers) {
    // An earlier invitation to drive 3 with serial 120, so Ana's new row must take 121.
    sql("INSERT INTO poziv_akcija (rbr, sifra, prezime, ime, id_akcije) VALUES "
        "(120, 2, 'Kovač', 'Ivan', 3)");
    // Petra is past the age limit (a message); Ana is invited with her number normalised.
    fill(reports::fillDriveInvitations, drive3(), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"SMS"});
    // The fill leaves GLO_IDAKCIJE at the drive it used.
    EXPECT_EQ(GLO_IDAKCIJE, 3);
    const auto rows = db->rows("SELECT rbr, sifra, mjesto, mobitel, ispravno, poslano, "
                               "datum_akcije, datum_akcije_do FROM `" +
                               db->name() + "`.poziv_akcija WHERE id_akcije = 3 ORDER BY rbr");
    ASSERT_EQ(rows.size(), 2U);
    // Ana's row: number 121, her place with its postal code, the stored mobile, ispravno DA,
    // poslano NE, and the drive's two dates.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"121", "1", "10000 Zagreb", "385912345678", "DA",
                                                 "NE", n(D(2026, 7, 1)), n(D(2026, 7, 2))}));
    // A second fill finds Ana invited already: no row, no number taken.
    fill(reports::fillDriveInvitations, drive3(), 1);
    // max 121 and count 2 show that the second fill added no row and took no serial.
    EXPECT_EQ(db->rows("SELECT max(rbr), count(*) FROM `" + db->name() +
                       "`.poziv_akcija WHERE id_akcije = 3"),
              (std::vector<std::vector<std::string>>{{"121", "2"}}));
}

TEST_F(DriveFillTest, AnInvitationThatIsNotAddedIsCountedAndNamed) {
    // The server refuses Ana's row (as when the drive's lock is not granted).
    sql("CREATE TRIGGER poziv_odbijen BEFORE INSERT ON poziv_akcija FOR EACH ROW BEGIN IF "
        "NEW.sifra = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'poziv odbijen'; END IF; "
        "END");
    // Started without fill(), because the two messages are handled apart: Petra's age first, then
    // the summary of rows not added.
    start([criteria = drive3()]() mutable {
        const rt::FixedClockForTests clock(D(2026, 6, 15));
        shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), naselja(NASELJA), qxreport(QXREPORT),
            pozivi(POZIV_AKCIJA);
        reports::fillDriveInvitations(criteria);
    });
    idle();
    ASSERT_TRUE(ui->findMessage("").has_value()) << ui->describe(); // Petra's age
    ui->answerMessage("OK");
    idle();
    const auto notAdded = ui->findMessage("Pozivi koji nisu upisani: 1|1 - Horvat Ana: ");
    ASSERT_TRUE(notAdded.has_value()) << ui->describe();
    // The server's own error text is part of the summary.
    EXPECT_NE(std::get<rt::ui::MessageBoxSpec>(notAdded->spec).text.find("poziv odbijen"),
              std::string::npos);
    ui->answerMessage("OK");
    idle();
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    EXPECT_EQ(opened, std::vector<std::string>{"SMS"});
    // Nothing is stored for drive 3, yet the SMS window still opens.
    EXPECT_EQ(
        db->rows("SELECT count(*) FROM `" + db->name() + "`.poziv_akcija WHERE id_akcije = 3"),
        (std::vector<std::vector<std::string>>{{"0"}}));
}

// The reply to the INSERT of Ana's invitation is lost and the server stays out of reach: the
// fill stops there (the donors after her are not looked at) and tells, in the message of a lost
// server, that it is not known whether her row was added, never that it was not; the list of the
// drive's invitations is not opened. Her row is stored once, and the next fill, with the server
// back, finds her invited: still one row.
TEST_F(DriveFillTest, AnInvitationWhoseReplyIsLostIsToldNotKnownAndStoredOnce) {
    // The database is reached through a relay, so the test can drop a reply and cut the line.
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    // The tables reopen under the relay's owner, so the fill's statements pass through it.
    throughTheRelay(relayed.owner(db->name()));
    // Her number as the fill normalises it goes into her row's INSERT alone.
    relayed.relay().dropReplyToAndCut("385912345678");
    start([criteria = drive3()]() mutable {
        const rt::FixedClockForTests clock(D(2026, 6, 15));
        shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), naselja(NASELJA), qxreport(QXREPORT),
            pozivi(POZIV_AKCIJA);
        reports::fillDriveInvitations(criteria);
    });
    // Ana comes first (by surname): the fill stops at her, before Petra's age is looked at.
    idle();
    const auto told = ui->findMessage(
        "Nema veze s bazom podataka!|Pozivi za koje nije poznato jesu li upisani: 1|1 - "
        "Horvat Ana: ");
    ASSERT_TRUE(told.has_value()) << ui->describe();
    const std::string text = std::get<rt::ui::MessageBoxSpec>(told->spec).text;
    EXPECT_EQ(text.find("koji nisu upisani"), std::string::npos) << text;
    // The message says the fill stopped and the later rows were not added.
    EXPECT_NE(text.find("(08007)|Punjenje je prekinuto; ostali redovi nisu upisani.|"),
              std::string::npos)
        << text;
    ui->answerMessage("OK");
    idle();
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
    // The relay confirms that it dropped a reply, so the test cannot pass without the loss.
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_TRUE(opened.empty());
    const std::string invited = "SELECT rbr, sifra, mobitel FROM `" + db->name() +
                                "`.poziv_akcija WHERE id_akcije = 3 ORDER BY rbr";
    // Ana's row is stored once, with number 1: the INSERT reached the server even though its reply
    // did not.
    EXPECT_EQ(db->rows(invited),
              (std::vector<std::vector<std::string>>{{"1", "1", "385912345678"}}));

    relayed.relay().restore();
    // With the relay restored, the second fill answers one message and finds Ana already invited.
    fill(reports::fillDriveInvitations, drive3(), 1);
    // The tables go back to the database's own owner, leaving the relay out of later use.
    throughTheRelay(db->owner());
    EXPECT_EQ(opened, std::vector<std::string>{"SMS"});
    EXPECT_EQ(db->rows(invited),
              (std::vector<std::vector<std::string>>{{"1", "1", "385912345678"}}));
}

TEST_F(DriveFillTest, WithoutADriveAndADayNothingIsFilled) {
    ReportCriteria noDay = drive3();
    noDay.ODDATUMA = 0;
    ReportCriteria noDrive = drive3();
    noDrive.AKCIJA = 99;
    // A missing day and drive 99 give the same message, and neither opens a window.
    for (const ReportCriteria& c : {noDay, noDrive}) {
        start([criteria = c]() mutable {
            shell::TableUse akcije(AKCIJE);
            reports::fillDriveInvitations(criteria);
        });
        ASSERT_TRUE(message("Odaberite akciju!!!"));
        answer("OK");
        ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
    }
    EXPECT_TRUE(opened.empty());
}

// The four preparations for a drive that read the invitation parameters, with the window each
// opens when it has prepared.
struct Preparation {
    const char* what;
    std::function<void(ReportCriteria&)> prepare;
    const char* opens;
    // Whether the missing-parameter message says MJESECINEDAVANJA counts as 360; false only for
    // the postcards.
    bool monthsZeroAs360;
};

// "LIST" stands for the data view. openedWindows adds it when captureDataView has run.
const Preparation preparations[] = {
    {"postcards", [](ReportCriteria& c) { reports::runReportCode("AKCIJA_DOPISNICE", c); },
     "DOPISNICE", false},
    {"invitation list", [](ReportCriteria& c) { reports::runReportCode("AKCIJA_POZIV", c); },
     "LIST", true},
    {"SMS invitations", reports::fillDriveInvitations, "SMS", true},
    {"labels", reports::fillDriveLabels, "ETIKETE", true},
};

class InvitationParametersTest : public DriveFillTest {
protected:
    // Adds a recorder for the postcard preview, so all four preparations log the window they open.
    void SetUp() override {
        DriveFillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shell::registerWindow("DOPISNICEPREGLED", [] { opened.push_back("DOPISNICE"); });
    }

    // The office's parameter file: the organisation and the given parameters.
    static void parameters(std::vector<std::pair<const char*, const char*>> set) {
        // QSETUP gets only the listed pairs plus the three organisation entries, so every
        // parameter not listed is missing.
        QSETUP.free();
        set.insert(set.end(),
                   {{"KORNAZIV", "Društvo"}, {"KORADRESA", "Ilica 1"}, {"KORMJESTO", "Zagreb"}});
        for (const auto& [name, value] : set) {
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = cp(name);
            QSETUP.buffer().OPISNAREDBE = cp(value);
            QSETUP.add();
        }
    }

    // Starts the preparation for drive 3 on a thread of its own.
    void prepare(const Preparation& preparation) {
        {
            const std::lock_guard lock(receivedMutex);
            received = Received{};
        }
        opened.clear();
        // Every preparation gets drive 3 and the same full set of tables, and runs on its own
        // thread with today fixed.
        start([prepare = preparation.prepare]() mutable {
            const rt::FixedClockForTests clock(D(2026, 6, 15));
            ReportCriteria c = drive3();
            shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), naselja(NASELJA),
                qxreport(QXREPORT), pozivi(POZIV_AKCIJA), dopisnice(DOPISNICE), praznici(PRAZNICI),
                organizacije(ORGANIZACIJE), evidencija(EVIDENCIJA), zupanije(ZUPANIJE),
                kategorije(KATPRIZNANJA), priznanja(EVIDENCIJAPRIZNANJA);
            shell::TableUse etikete(ETIKETE, 1, shell::TableUse::OpenOnly{});
            prepare(c);
        });
    }

    // What the preparation opened: its window, or the data view of the list.
    static std::vector<std::string> openedWindows() {
        // A copy of the recorded windows. The mutex is taken only to read received.opened.
        std::vector<std::string> windows = opened;
        const std::lock_guard lock(receivedMutex);
        if (received.opened) {
            windows.emplace_back("LIST");
        }
        return windows;
    }
};

// Without an age limit every donor would be refused, each with a message: the one message
// says so and names what is missing, and nothing is prepared.
TEST_F(InvitationParametersTest, WithoutAnAgeLimitOneMessageSaysWhyAndNothingIsPrepared) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> set;
        const char* message;
    };
    // A blank ZABRANATRAJNAGODINE or the word "sedamdeset" is named as not set, while 0 and -5 are
    // named with their value. Later cases give only part of the message.
    const Case cases[] = {
        {{{"MJESECINEDAVANJA", "12"}, {"ZABRANAMJ65GODINA", "4"}, {"ZABRANATRAJNAGODINE", " "}},
         "Parametri poziva na akciju nisu podešeni:|DANIDOZABRANE, ZABRANATRAJNAGODINE|Bez dobi "
         "od koje se davatelj više ne poziva (ZABRANATRAJNAGODINE) ni jedan davatelj ne bi bio "
         "pozvan.|Upišite je u datoteku parametara setup_vm.inc.|Ništa nije pripremljeno."},
        {{{"DANIDOZABRANE", "0"}, {"MJESECINEDAVANJA", "12"}, {"ZABRANAMJ65GODINA", "4"}},
         "Parametri poziva na akciju nisu podešeni:|ZABRANATRAJNAGODINE|Bez dobi"},
        {{{"DANIDOZABRANE", "0"}, {"ZABRANAMJ65GODINA", "4"}, {"ZABRANATRAJNAGODINE", "0"}},
         "ZABRANATRAJNAGODINE je 0.|Nisu podešeni ni: MJESECINEDAVANJA|Bez dobi"},
        {{{"DANIDOZABRANE", "0"},
          {"MJESECINEDAVANJA", "12"},
          {"ZABRANAMJ65GODINA", "4"},
          {"ZABRANATRAJNAGODINE", "-5"}},
         "ZABRANATRAJNAGODINE je -5.|Bez dobi"},
        {{{"DANIDOZABRANE", "0"},
          {"MJESECINEDAVANJA", "12"},
          {"ZABRANAMJ65GODINA", "4"},
          {"ZABRANATRAJNAGODINE", "sedamdeset"}},
         "Parametri poziva na akciju nisu podešeni:|ZABRANATRAJNAGODINE|Bez dobi"},
    };
    // A postcard row left by an earlier preparation. The end of the test checks it is untouched.
    sql("INSERT INTO dopisnice (idp, prezimeime) VALUES (7, 'Iz prosle pripreme')");
    // GLO_SETUP names the parameter file that the message quotes.
    GLO_SETUP = "setup_vm.inc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        parameters(c.set);
        for (const Preparation& preparation : preparations) {
            SCOPED_TRACE(preparation.what);
            prepare(preparation);
            ASSERT_TRUE(message(c.message)) << ui->describe();
            answer("OK");
            idle();
            // No second message: the preparation has ended.
            ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
            // Each preparation gives exactly the one message and opens nothing.
            EXPECT_TRUE(openedWindows().empty());
        }
    }
    // The queues of earlier preparations are as they were.
    EXPECT_EQ(db->rows("SELECT idp, prezimeime FROM `" + db->name() + "`.dopisnice"),
              (std::vector<std::vector<std::string>>{{"7", "Iz prosle pripreme"}}));
    EXPECT_EQ(db->rows("SELECT count(*) FROM `" + db->name() + "`.poziv_akcija"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

// Another parameter missing counts as 0 (MJESECINEDAVANJA of the drive's lists as 360): one
// message names it, and the preparation goes on.
TEST_F(InvitationParametersTest, AnotherMissingParameterIsNamedOnceAndCountsAsZero) {
    // DANIDOZABRANE and ZABRANAMJ65GODINA are not listed at all, so the message names all three
    // parameters.
    parameters({{"MJESECINEDAVANJA", " "}, {"ZABRANATRAJNAGODINE", "40"}});
    GLO_SETUP = "setup_vm.inc";
    for (const Preparation& preparation : preparations) {
        SCOPED_TRACE(preparation.what);
        prepare(preparation);
        const std::string counted = preparation.monthsZeroAs360
                                        ? "Računaju se kao 0 (MJESECINEDAVANJA kao 360).|"
                                        : "Računaju se kao 0.|";
        ASSERT_TRUE(message("Parametri poziva na akciju nisu podešeni:|DANIDOZABRANE, "
                            "MJESECINEDAVANJA, ZABRANAMJ65GODINA|" +
                            counted + "Upišite ih u datoteku parametara setup_vm.inc."))
            << ui->describe();
        answer("OK");
        // The donors past the age limit are named as before (Petra is 41).
        for (idle(); ui->findMessage(cp("nije pozvan")); idle()) {
            ui->answerMessage("OK");
        }
        ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
        // Each preparation goes on past the message and opens its own window.
        EXPECT_EQ(openedWindows(), std::vector<std::string>{preparation.opens});
    }
    // With 360 months Ana's donation of January is recent enough: she is invited by SMS.
    EXPECT_EQ(db->rows("SELECT sifra FROM `" + db->name() + "`.poziv_akcija WHERE id_akcije = 3"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    // With 0 months no last donation lies in the range: the postcard queue was emptied, and
    // stays empty.
    EXPECT_EQ(db->rows("SELECT count(*) FROM `" + db->name() + "`.dopisnice"),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(DriveFillTest, LabelsOfTheInvitedDonorsAndOfARange) {
    // One message is answered, as in the SMS fill of drive 3.
    fill(reports::fillDriveLabels, drive3(), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"ETIKETE"});
    // Only Ana is invited, so there is one label: her name, her address, then postal code and
    // place.
    EXPECT_EQ(labels, std::vector<std::string>{"Horvat Ana|Ilica 5|10000 Zagreb"});
    // Only donors without a valid mobile number: Ana has one.
    ReportCriteria withoutPhone = drive3();
    // Asks for donors without a valid mobile number only.
    withoutPhone.SAMOBEZTELEFONA = 1;
    fill(reports::fillDriveLabels, withoutPhone, 1);
    EXPECT_TRUE(labels.empty());
    // The range list: every active donor of the ranges, a place with its postal code kept.
    sql("UPDATE davatelji SET mjesto = '42000 Varaždin' WHERE id = 4");
    opened.clear();
    // NALJEPNICA runs with default criteria, which span every place and organisation code.
    start([] {
        ReportCriteria c;
        shell::TableUse davatelji(DAVATELJI), naselja(NASELJA), qxreport(QXREPORT);
        shell::TableUse etikete(ETIKETE, 1, shell::TableUse::OpenOnly{});
        reports::runReportCode("NALJEPNICA", c);
    });
    idle();
    ASSERT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
    EXPECT_EQ(labels, (std::vector<std::string>{"Babić Marko|Vlaška 3|10000 Zagreb",
                                                "Horvat Ana|Ilica 5|10000 Zagreb",
                                                "Jurić Petra|Kapucinski 1|42000 Varaždin"}));
    // The statement sent gives the rows of the plain one that joins every drive and drops the
    // repeats, in the same order (several drives, so the plain join repeats every donor).
    const std::string sent(rt::clip(GLO_UPIT.view()));
    ASSERT_FALSE(sent.empty());
    // USE selects the database, so the unqualified table names of the sent statement resolve.
    ASSERT_TRUE(db->execute("USE `" + db->name() + "`"));
    // More than one drive is needed, so a join without distinct would repeat donors and the
    // comparison has a point.
    ASSERT_GT(std::stoi(db->rows("SELECT count(*) FROM akcije").at(0).at(0)), 1);
    const auto plain = db->rows(
        "select distinct d.id,d.prezime,d.ime,d.adresa,n.ptt,d.mjesto,d.nazivorganizacije,"
        "d.mjestoorganizacije from davatelji d, naselja n, akcije a where d.id_prebivalista >=0 "
        "and d.id_prebivalista<=99999 and d.id_organizacije>=0 and d.aktivan='A' and "
        "d.id_organizacije<=99999 and n.sifranaselja=d.id_prebivalista order by "
        "d.prezime,d.ime,d.mjesto");
    EXPECT_EQ(plain.size(), 3U);
    // The sent statement must give the same rows, in the same order, as the distinct join.
    EXPECT_EQ(db->rows(sent), plain) << sent;
}

} // namespace
