// The statements that the lists send, written for a cheap plan, against the plain statements
// that they replace, over a small database where the plain ones give one answer: the rows of
// both (as text, in order) must be the same. The code runs as the menu runs it; the statement
// it sent (as shown, values written in) is run again beside the plain one.

#include "reports/lists/report_codes.h"
#include "reports/report_menu.h"
#include "runtime/core/date.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/data_view_call.h"
#include "services/layouts/table_use.h"
#include "tests/support/patience.h"
#include "tests/support/register_window_test.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using registerstest::RegisterWindowTest;
using reports::ReportCriteria;
using Rows = std::vector<std::vector<std::string>>;

rt::DayNumber D(int year, int month, int day) {
    return rt::dayNumberOf(year, month, day);
}

std::string n(long long value) {
    return std::to_string(value);
}

std::atomic<std::size_t> listedRows{0};
std::vector<std::string> listedNames; // cell 2 of every row of the data view, trimmed (UTF-8)

void countListedRows(std::string_view, std::int32_t, shell::ListFill fill) {
    fill.runToEnd();
    listedRows = static_cast<std::size_t>(QXPODACI.records());
    listedNames.clear();
    for (std::size_t i = 1; i <= QXPODACI.records(); ++i) {
        QXPODACI.get(i);
        listedNames.push_back(
            rt::cp1250ToUtf8(std::string(rt::trim(QXPODACI.buffer().POLJE[1].view()))));
    }
}

// A list as the menu runs it, and the plain statement whose rows it must give.
struct Case {
    const char* code;
    std::function<void(ReportCriteria&)> set;
    rt::DayNumber from, to; // GLO:ODDATUMA, GLO:DODATUMA
    std::string plain;
    std::size_t rows; // how many rows both give
    int messages = 0; // messages answered before the list
};

// A run of the birthday list: today, the period and the donors it lists.
struct BirthdayCase {
    rt::DayNumber today;
    rt::DayNumber from, to;
    std::vector<std::string> names; // the donors listed, in order
};

class ListStatementsTest : public RegisterWindowTest {
protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        reports::registerReportWindows();
        shell::registerDataView(countListedRows);
        QSETUP.free();
        for (const auto& [name, value] : {std::pair{"KORNAZIV", "Društvo"},
                                          {"KORADRESA", "Ilica 1"},
                                          {"KORMJESTO", "Zagreb"}}) {
            QSETUP.clearBuffer();
            QSETUP.buffer().NAREDBA = cp(name);
            QSETUP.buffer().OPISNAREDBE = cp(value);
            QSETUP.add();
        }
        // Donors: Ana born on 29 February, Marko on day 0 (28 December 1800), Petra and Luka
        // around a year's end; Iva gave under a number that names no donor.
        const auto donor = [](int id, const char* surname, const char* name, rt::DayNumber born,
                              const char* sex, const char* status, int carried, int recorded) {
            return "(" + n(id) + ", '" + surname + "', '" + name + "', " + n(born) + ", '" + sex +
                   "', 'A+', '" + status + "', " + n(carried) + ", " + n(recorded) +
                   ", 1, 'Zagreb', 'Ilica 5', 1, 'INA')";
        };
        sql("INSERT INTO davatelji (id, prezime, ime, datumr, spol, krvnagrupa, aktivan, "
            "brojdarivanjado, brojdavanja, id_prebivalista, mjesto, adresa, id_organizacije, "
            "nazivorganizacije) VALUES " +
            donor(1, "Horvat", "Ana", D(2000, 2, 29), "Z", "A", 2, 1) + ", " +
            donor(2, "Kovač", "Ivan", D(1970, 3, 15), "M", "A", 0, 12) + ", " +
            donor(3, "Babić", "Marko", 0, "M", "A", 0, 1) + ", " +
            donor(4, "Jurić", "Petra", D(1985, 12, 30), "Z", "A", 10, 2) + ", " +
            donor(5, "Novak", "Luka", D(1990, 1, 5), "M", "A", 0, 15) + ", " +
            donor(6, "Perić", "Iva", D(1995, 6, 15), "Z", "A", 4, 1) + ", " +
            donor(8, "Vuković", "Nina", D(1992, 6, 16), "Z", "P", 4, 1));
        sql("INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES "
            "(1, 'Akcija Zagreb', " +
            n(D(2026, 1, 10)) + ", " + n(D(2026, 1, 10)) +
            ", 1, 'KBC Zagreb'), (2, 'Akcija Sisak', " + n(D(2025, 6, 1)) + ", " +
            n(D(2025, 6, 1)) + ", 2, 'OB Sisak'), (3, 'Akcija Varaždin', " + n(D(2026, 3, 1)) +
            ", " + n(D(2026, 3, 1)) + ", 3, 'OB Varaždin')");
        // Drive 99 does not exist: its donations are never listed and never count as first.
        const auto donation = [](int id, int donor, const char* surname, const char* name,
                                 rt::DayNumber day, int drive, const char* site, int serial) {
            return "(" + n(id) + ", " + n(donor) + ", '" + surname + "', '" + name + "', " +
                   n(day) + ", " + n(drive) + ", " + n(drive) + ", '" + site + "', " + n(serial) +
                   ")";
        };
        sql("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije, "
            "id_davalista, nazivdavalista, brdavanja) VALUES " +
            donation(1, 1, "Horvat", "Ana", D(2025, 3, 1), 99, "Nepoznato", 1) + ", " +
            donation(2, 1, "Horvat", "Ana", D(2026, 1, 10), 1, "KBC Zagreb", 2) + ", " +
            donation(3, 2, "Kovač", "Ivan", D(2025, 6, 1), 2, "OB Sisak", 11) + ", " +
            donation(4, 2, "Kovač", "Ivan", D(2026, 3, 1), 3, "OB Varaždin", 12) + ", " +
            donation(5, 4, "Jurić", "Petra", D(2026, 3, 1), 3, "OB Varaždin", 2) + ", " +
            donation(6, 5, "Novak", "Luka", D(2026, 5, 5), 1, "KBC Zagreb", 15) + ", " +
            donation(7, 3, "Babić", "Marko", D(2026, 2, 1), 99, "Nepoznato", 1) + ", " +
            donation(8, 7, "Perić", "Iva", D(2026, 2, 2), 1, "KBC Zagreb", 1) + ", " +
            donation(9, 8, "Vuković", "Nina", D(2026, 3, 31), 1, "KBC Zagreb", 1) + ", " +
            donation(10, 6, "Perić", "Iva", D(2026, 4, 1), 3, "OB Varaždin", 1));
        sql("INSERT INTO katpriznanja (id, opis, spol, min, katod, katdo) VALUES "
            "(1, 'Srebrna značka', 'M', 10, 10, 19), (2, 'Zlatna značka', 'Z', 3, 3, 20), "
            "(3, 'Zahvalnica', '', 1, 1, 999)");
        sql("INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
            "primiopriznanje, datum, datumprimitka) VALUES "
            "(1, 2, 'Kovač', 'Ivan', 1, 'NE', 0, 0), (2, 1, 'Horvat', 'Ana', 2, 'NE', 0, 0), "
            "(3, 4, 'Jurić', 'Petra', 2, 'NE', 0, 0), (4, 4, 'Jurić', 'Petra', 3, 'NE', 0, 0), "
            "(5, 6, 'Perić', 'Iva', 2, 'DA', 0, " +
            n(D(2020, 5, 1)) + "), (6, 5, 'Novak', 'Luka', 1, 'DA', 0, " + n(D(2021, 2, 1)) +
            "), (7, 3, 'Babić', 'Marko', 3, 'XX', 0, 0), (8, 1, 'Horvat', 'Ana', 3, 'DA', 0, " +
            n(D(2021, 1, 1)) +
            "), (9, 8, 'Vuković', 'Nina', 2, 'NE', 0, 0), "
            "(10, 5, 'Novak', 'Luka', 3, 'NE', 0, 0)");
        ASSERT_TRUE(db->execute("USE `" + db->name() + "`"));
    }

    // Runs the code on a thread of its own, as the menu does; the statement it sent, with
    // its values written in.
    std::string run(const std::string& code, const std::function<void(ReportCriteria&)>& set,
                    rt::DayNumber from, rt::DayNumber to, rt::DayNumber today, int messages) {
        listedRows = 0;
        GLO_UPIT = "";
        ReportCriteria criteria;
        set(criteria);
        start([code, criteria, from, to, today]() mutable {
            const rt::FixedClockForTests clock(today);
            GLO_ODDATUMA = from;
            GLO_DODATUMA = to;
            shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), evidencija(EVIDENCIJA),
                qxreport(QXREPORT), kategorije(KATPRIZNANJA), priznanja(EVIDENCIJAPRIZNANJA);
            reports::runReportCode(code, criteria);
        });
        for (int i = 0; i < messages; ++i) {
            idle();
            EXPECT_TRUE(ui->findMessage("").has_value()) << code << ui->describe();
            ui->answerMessage("OK");
        }
        idle();
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << code << ui->describe();
        return std::string(rt::clip(GLO_UPIT.view()));
    }

    Rows rowsOf(const std::string& statement) {
        Rows rows = db->rows(cp(statement));
        for (auto& row : rows) {
            for (auto& cell : row) {
                cell = rt::cp1250ToUtf8(cell);
            }
        }
        return rows;
    }
};

TEST_F(ListStatementsTest, EveryListGivesTheRowsOfItsPlainStatement) {
    const auto none = [](ReportCriteria&) {};
    const auto category = [](int id, const char* sex) {
        return [id, sex](ReportCriteria& c) {
            c.ODKATEGORIJE = id;
            c.SPOL = sex;
        };
    };
    const rt::DayNumber from = D(2026, 1, 1), to = D(2026, 3, 31);
    const std::string period = n(from) + " and e.datum<=" + n(to);
    const std::string awardColumns =
        "select distinct e.id_davatelja,concat(e.prezime,\" \",e.ime),d.oib,d.datumr,d.adresa,"
        "d.mjesto,d.nazivorganizacije,d.mjestoorganizacije,";
    const std::string places = " d.id_prebivalista >=0 and d.id_prebivalista<=99999 and "
                               "(d.BrojDarivanjaDo+d.Brojdavanja)>=";
    const std::string organisations = " and  d.id_organizacije>=0 and d.id_organizacije<=99999 ";
    const Case cases[] = {
        {"DAV_DATUM", none, from, to,
         "SELECT e.prezime,e.ime,e.datumr,e.spol,e.krvnagrupa,e.datum,e.id_akcije,a.opis, "
         "e.id_davalista,e.nazivdavalista FROM evidencija e, akcije a where e.datum>=" +
             period + " and e.id_akcije=a.id order by e.datum,e.nazivdavalista,e.prezime,e.ime",
         5},
        // Ana's first donation with a drive lies in the period (the one before has none), Ivan
        // began before it, Marko's drive does not exist, Iva's number names no donor.
        {"DAV_PRVO_DAVANJE_PER", none, from, to,
         "SELECT e.prezime,e.ime,d.datumr,d.spol,d.krvnagrupa,min(e.datum),e.id_akcije,a.opis, "
         "e.id_davalista,e.nazivdavalista FROM evidencija e, akcije a, davatelji d where "
         "e.id_akcije=a.id and e.id_davatelja=d.id group by e.id_davatelja having min(e.datum) "
         "between " +
             n(from) + " and " + n(to) + " order by e.prezime,e.ime",
         3, 1},
        {"PRIZNANJA_KAND", category(2, "Z"), 0, 0,
         "select e.id_davatelja,Concat(e.prezime,\" \",e.ime),d.oib,d.datumr,d.adresa,d.mjesto,"
         "d.nazivorganizacije,d.mjestoorganizacije,(d.BrojDarivanjaDo+d.Brojdavanja),  "
         "e.Primiopriznanje,e.kategorija,k.min,d.spol  from evidencijapriznanja e, katpriznanja "
         "k, davatelji d  where e.Primiopriznanje=\"NE\" and e.id_davatelja=d.id and "
         "d.spol=\"Z\" and (d.BrojDarivanjaDo+d.Brojdavanja) between 3 and 20  and "
         "d.id_prebivalista >=0 and d.id_prebivalista<=99999 and  d.id_organizacije>=0 and "
         "d.id_organizacije<=99999 and  k.id=e.kategorija and d.aktivan=\"A\" order by "
         "e.prezime,e.ime,d.mjesto,e.kategorija;",
         3},
        {"PRIZNANJA_KAND", category(1, "M"), 0, 0,
         "select e.id_davatelja,Concat(e.prezime,\" \",e.ime),d.oib,d.datumr,d.adresa,d.mjesto,"
         "d.nazivorganizacije,d.mjestoorganizacije,(d.BrojDarivanjaDo+d.Brojdavanja),  "
         "e.Primiopriznanje,e.kategorija,k.min,d.spol  from evidencijapriznanja e, katpriznanja "
         "k, davatelji d  where e.Primiopriznanje=\"NE\" and e.id_davatelja=d.id and "
         "d.spol=\"M\" and (d.BrojDarivanjaDo+d.Brojdavanja) between 10 and 19  and "
         "d.id_prebivalista >=0 and d.id_prebivalista<=99999 and  d.id_organizacije>=0 and "
         "d.id_organizacije<=99999 and  k.id=e.kategorija and d.aktivan=\"A\" order by "
         "e.prezime,e.ime,d.mjesto,e.kategorija;",
         2},
        {"PRIZNANJA_PRED", category(3, "S"), 0, 0,
         awardColumns +
             "e.datumprimitka from evidencijapriznanja e, katpriznanja k, davatelji d  where "
             "e.Primiopriznanje=\"DA\" and e.id_davatelja=d.id and " +
             places + "1" + organisations +
             " and e.kategorija=3   order by "
             "e.prezime,e.ime,d.mjesto;",
         1},
        {"PRIZNANJA_PRED", category(2, "Z"), 0, 0,
         awardColumns +
             "e.datumprimitka from evidencijapriznanja e, katpriznanja k, davatelji d  where "
             "e.Primiopriznanje=\"DA\" and e.id_davatelja=d.id and d.spol=\"Z\" and " +
             places + "3" + organisations +
             " and e.kategorija=2   order by "
             "e.prezime,e.ime,d.mjesto;",
         1},
        {"PRIZNAJA_DOL", category(2, "Z"), 0, 0,
         awardColumns +
             "(d.BrojDarivanjaDo+d.Brojdavanja) from evidencijapriznanja e, katpriznanja k, "
             "davatelji d  where e.Primiopriznanje=\"NE\" and e.id_davatelja=d.id and "
             "d.spol=\"Z\" and " +
             places + "3" + organisations +
             " and e.kategorija=2  order by "
             "e.prezime,e.ime,d.mjesto;",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string sent = run(c.code, c.set, c.from, c.to, D(2026, 6, 15), c.messages);
        ASSERT_FALSE(sent.empty());
        const Rows expected = rowsOf(c.plain);
        ASSERT_EQ(expected.size(), c.rows) << c.plain;
        EXPECT_EQ(rowsOf(sent), expected) << sent;
        EXPECT_EQ(listedRows, expected.size());
    }
}

// The first-donation list shows the first donation's own drive and site, also where the
// donor gave again within the period on another drive.
TEST_F(ListStatementsTest, FirstDonationShowsItsOwnDriveAndSite) {
    sql("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije, "
        "id_davalista, nazivdavalista, brdavanja) VALUES (11, 4, 'Jurić', 'Petra', " +
        n(D(2026, 3, 20)) + ", 1, 1, 'KBC Zagreb', 3), (12, 4, 'Jurić', 'Petra', " +
        n(D(2026, 3, 1)) + ", 1, 1, 'KBC Zagreb', 1)");
    const std::string sent = run(
        "DAV_PRVO_DAVANJE_PER", [](ReportCriteria&) {}, D(2026, 1, 1), D(2026, 3, 31),
        D(2026, 6, 15), 1);
    const Rows rows = rowsOf(sent);
    ASSERT_EQ(rows.size(), 3u);
    // Petra's two donations of 1 March: the one recorded first (number 5, drive 3) is hers.
    const std::vector<std::string> petra = {
        "Jurić",          "Petra", n(D(1985, 12, 30)), "Z", "A+",
        n(D(2026, 3, 1)), "3",     "Akcija Varaždin",  "3", "OB Varaždin"};
    EXPECT_EQ(rows[1], petra);
}

TEST_F(ListStatementsTest, BirthdayListKeepsTheRowsTheDateRuleKept) {
    // Two dates of birth beyond the server's dates: Vid's of the year -100 and Lea's of the
    // year 12000, both in March. They are listed by their month and day as every other.
    sql("INSERT INTO davatelji (id, prezime, ime, datumr, spol, aktivan, brojdarivanjado, "
        "brojdavanja) VALUES (30, 'Antić', 'Vid', " +
        n(D(-100, 3, 25)) + ", 'M', 'A', 1, 0), (31, 'Zorić', 'Lea', " + n(D(12000, 3, 20)) +
        ", 'Z', 'A', 1, 0)");
    ASSERT_TRUE(rowsOf("SELECT DATE'1800-12-28' + INTERVAL datumr DAY FROM davatelji WHERE id "
                       "IN (30, 31)") == (Rows{{"NULL"}, {"NULL"}}))
        << "the server has a date for them: the case tests nothing";
    const std::string plain =
        "SELECT Concat(d.prezime,\" \",d.ime),d.oib,d.datumr,d.spol,d.adresa,d.mjesto,d.telefon,"
        "d.mobitel,(d.BrojDarivanjaDo+d.Brojdavanja) FROM davatelji d where "
        "(d.BrojDarivanjaDo+d.Brojdavanja)>=1  and (d.BrojDarivanjaDo+d.Brojdavanja)<=999 order "
        "by d.datumr,d.prezime,d.ime";
    const BirthdayCase cases[] = {
        // 29 February is 1 March in a year without it, and 29 February in one with it.
        {D(2026, 6, 15),
         D(2026, 3, 1),
         D(2026, 3, 31),
         {"Antić Vid", "Kovač Ivan", "Horvat Ana", "Zorić Lea"}},
        {D(2026, 6, 15), D(2026, 3, 21), D(2026, 3, 25), {"Antić Vid"}},
        {D(2026, 6, 15), D(2026, 2, 28), D(2026, 2, 28), {}},
        {D(2028, 1, 2), D(2028, 2, 29), D(2028, 2, 29), {"Horvat Ana"}},
        // Across a year's end only this year's birthdays: Luka's 5 January is this year's.
        {D(2026, 6, 15), D(2026, 12, 20), D(2027, 1, 10), {"Babić Marko", "Jurić Petra"}},
        // The menu's start values: the birthdays of this year up to today.
        {D(2026, 6, 15),
         D(1900, 1, 1),
         D(2026, 6, 15),
         {"Antić Vid", "Kovač Ivan", "Novak Luka", "Perić Iva", "Horvat Ana", "Zorić Lea"}},
    };
    for (const BirthdayCase& c : cases) {
        SCOPED_TRACE(rt::numberText(c.from) + " " + rt::numberText(c.to));
        const std::string sent = run(
            "DAV_RODENDANI", [](ReportCriteria&) {}, c.from, c.to, c.today, 0);
        ASSERT_FALSE(sent.empty());
        // The rows of a statement whose birthday in today's year lies in the period.
        const int year = rt::calendarDateOf(c.today).year;
        const auto inPeriod = [&](Rows rows) {
            std::erase_if(rows, [&](const std::vector<std::string>& row) {
                const rt::CalendarDate born = rt::calendarDateOf(std::stoi(row.at(2)));
                const rt::DayNumber birthday = rt::dayNumberOf(year, born.month, 1) + born.day - 1;
                return birthday < c.from || birthday > c.to;
            });
            return rows;
        };
        const Rows expected = inPeriod(rowsOf(plain));
        std::vector<std::string> names;
        for (const auto& row : expected) {
            names.push_back(row.at(0));
        }
        EXPECT_EQ(names, c.names);
        // The server's rows hold every one of them; those it could not judge the list judges.
        EXPECT_EQ(inPeriod(rowsOf(sent)), expected) << sent;
        EXPECT_EQ(listedNames, c.names);
    }
}

// Donations given on a donor's first day: of two on that day the one recorded first is his
// first donation, unless its drive does not exist; every donor has one row. The period holds
// the one day of these donations.
TEST_F(ListStatementsTest, FirstDonationsOfOneDayGiveOneRowPerDonorWithTheFirstRecorded) {
    const rt::DayNumber day = D(2026, 4, 10);
    sql("INSERT INTO davatelji (id, prezime, ime, datumr, spol, krvnagrupa, aktivan) VALUES "
        "(20, 'Ban', 'Ema', 0, 'Z', 'A+', 'A'), (21, 'Cvitan', 'Ante', 0, 'M', 'B+', 'A'), "
        "(22, 'Dujić', 'Maja', 0, 'Z', '0+', 'A'), (23, 'Erak', 'Tin', 0, 'M', 'A-', 'A')");
    struct Donation {
        int id, donor;
        const char *surname, *name;
        int drive;
    };
    const Donation donations[] = {
        // Ema: two on her first day, drive 3 recorded before drive 1.
        {20, 20, "Ban", "Ema", 3},
        {21, 20, "Ban", "Ema", 1},
        // Ante: drive 1 recorded before drive 3 (in the other order of the drives' numbers).
        {23, 21, "Cvitan", "Ante", 3},
        {22, 21, "Cvitan", "Ante", 1},
        // Maja: the donation recorded first names no drive, so the second one is her first.
        {24, 22, "Dujić", "Maja", 99},
        {25, 22, "Dujić", "Maja", 2},
        // Tin: one donation on the same day as the others.
        {26, 23, "Erak", "Tin", 3},
    };
    std::string values;
    for (const Donation& d : donations) {
        values += std::string(values.empty() ? "" : ", ") + "(" + n(d.id) + ", " + n(d.donor) +
                  ", '" + d.surname + "', '" + d.name + "', " + n(day) + ", " + n(d.drive) + ", " +
                  n(d.drive) + ", 'Davalište " + n(d.drive) + "', 1)";
    }
    sql("INSERT INTO evidencija (id, id_davatelja, prezime, ime, datum, id_akcije, "
        "id_davalista, nazivdavalista, brdavanja) VALUES " +
        values);
    const std::string sent = run(
        "DAV_PRVO_DAVANJE_PER", [](ReportCriteria&) {}, day, day, D(2026, 6, 15), 1);
    // Surname, name, and the drive and site of the first donation.
    Rows listed;
    for (const auto& row : rowsOf(sent)) {
        listed.push_back({row.at(0), row.at(1), row.at(6), row.at(9)});
    }
    EXPECT_EQ(listed, (Rows{{"Ban", "Ema", "3", "Davalište 3"},
                            {"Cvitan", "Ante", "1", "Davalište 1"},
                            {"Dujić", "Maja", "2", "Davalište 2"},
                            {"Erak", "Tin", "3", "Davalište 3"}}));
    EXPECT_EQ(listedRows, listed.size());
}

} // namespace
