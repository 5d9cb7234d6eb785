// Every printed list of the report menu over 1,000,000 donors and 5,000,000 donations: the
// code's fill (its statement, the rows into the report rows, the header texts; the data view
// itself is left out) beside the same statement, as the code rendered it, run by one mariadb
// client started once for the whole run (its rows streamed and dropped); the two sides of a
// pair take turns at going first. Beside each whole time the first rows': the program's is
// when the data view has read the first slice of the list that it shows at once (from the
// code's start: its statement sent and the first rows read); the client's is its first output.
//
// Needs the private MariaDB (source .local/db/env.sh). The first run loads the database
// vomar_benchmark_lists from the server's number sequences (several minutes); later runs reuse
// it. Arguments: a code name (or several) runs only those; "--repetitions=N" (default 3);
// "--explain" prints after each code its statement and the server's plan of it (EXPLAIN: one
// line per table with its access, key, estimated rows and notes).
// "--quick" every code once over a small database of its own (vomar_benchmark_lists_quick).
// Prints one line per code: the medians of both sides in milliseconds (whole list and first
// row), the ratio of the two whole medians, the rows of the list and the program's seconds per
// 100,000 rows.

#include "benchmarks/support/bench_database.h"
#include "benchmarks/support/client_session.h"
#include "reports/lists/report_codes.h"
#include "reports/report_menu.h"
#include "runtime/core/error.h"
#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/data_view_call.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The run's size: 1,000,000 donors with five donations each, or a few in the quick mode.
std::string databaseName = "vomar_benchmark_lists";
std::int64_t donorCount = 1'000'000;
std::int64_t donationCount = 5'000'000;

using benchdb::owner;

// Day numbers: 59,000 is in 1962, 81,000 in 2022. Donors are born 1962 to 2005, donate on
// drives 1 to 1,000 (one a day from 2022), five times each, on five different drives.
std::vector<std::string> loadStatements() {
    const std::string donors = std::to_string(donorCount);
    const std::string donations = std::to_string(donationCount);
    return {
        "INSERT INTO zupanije (sifrazupanije, naziv) SELECT seq, CONCAT('Zupanija ', seq) FROM "
        "seq_1_to_21",
        "INSERT INTO opcine (sifraopcine, nazivopcine) SELECT seq, CONCAT('Opcina ', seq) FROM "
        "seq_1_to_550",
        "INSERT INTO naselja (sifranaselja, nazivnaselja, ptt, sifraopcine, nazivopcine, "
        "sifrazupanije, nazivzupanije) SELECT seq, CONCAT('Naselje ', seq), 10000 + seq, seq % 550 "
        "+ "
        "1, CONCAT('Opcina ', seq % 550 + 1), seq % 21 + 1, CONCAT('Zupanija ', seq % 21 + 1) FROM "
        "seq_1_to_2000",
        "INSERT INTO organizacije (id, naziv, adresa, mjesto) SELECT seq, CONCAT('Organizacija ', "
        "seq), CONCAT('Ulica ', seq), 'Zagreb' FROM seq_1_to_500",
        "INSERT INTO davalista (id, naziv, adresa, mjesto) SELECT seq, CONCAT('Davaliste ', seq), "
        "'Ulica 1', 'Zagreb' FROM seq_1_to_20",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) SELECT seq, "
        "CONCAT('Akcija ', seq), 81000 + seq, 81000 + seq, seq % 20 + 1, CONCAT('Davaliste ', seq "
        "% "
        "20 + 1) FROM seq_1_to_1000",
        benchdb::awardCategoriesInsert,
        "INSERT INTO davatelji (id, oib, prezime, ime, datumr, spol, krvnagrupa, adresa, mjesto, "
        "mobitel, aktivan, id_organizacije, nazivorganizacije, mjestoorganizacije, "
        "brojdarivanjado, "
        "brojdavanja, id_prebivalista, datzaddarivanja, zabranadarivanjado) SELECT seq, "
        "10000000000 + seq, CONCAT('Prezime', seq % 997), CONCAT('Ime', seq % 101), 59000 + seq % "
        "16000, IF(seq % 2 = 0, 'M', 'Z'), ELT(seq % 8 + 1, 'A+', 'B+', 'AB+', '0+', 'A-', 'B-', "
        "'AB-', '0-'), CONCAT('Ulica ', seq % 300), CONCAT('Naselje ', seq % 2000 + 1), "
        "CONCAT('09', 1000000 + seq), ELT(seq % 10 + 1, 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', "
        "'P', 'O'), seq % 500 + 1, CONCAT('Organizacija ', seq % 500 + 1), 'Zagreb', seq % 40, 5, "
        "seq % 2000 + 1, 80000 + seq % 2000, 80090 + seq % 2000 FROM seq_1_to_" +
            donors,
        "INSERT INTO evidencija (id, id_davatelja, prezime, ime, mjesto, adresa, datum, "
        "id_davalista, nazivdavalista, id_akcije, pristupodbijen, datumr, krvnagrupa, spol, "
        "brdavanja) SELECT seq, d, CONCAT('Prezime', d % 997), CONCAT('Ime', d % 101), "
        "CONCAT('Naselje ', d % 2000 + 1), CONCAT('Ulica ', d % 300), 81000 + a, a % 20 + 1, "
        "CONCAT('Davaliste ', a % 20 + 1), a, 'NE', 59000 + d % 16000, ELT(d % 8 + 1, 'A+', 'B+', "
        "'AB+', '0+', 'A-', 'B-', 'AB-', '0-'), IF(d % 2 = 0, 'M', 'Z'), r + 1 FROM (SELECT seq, "
        "(seq - 1) % " +
            donors + " + 1 AS d, (seq - 1) DIV " + donors + " AS r, ((seq - 1) DIV " + donors +
            " * 211 + (seq - 1) % 1000) % 1000 + 1 AS a FROM seq_1_to_" + donations + ") s",
        "INSERT INTO evidencijapriznanja (id, datum, id_davatelja, prezime, ime, datumprimitka, "
        "kategorija, primiopriznanje) SELECT seq, 81000 + seq % 1000, seq, CONCAT('Prezime', seq % "
        "997), CONCAT('Ime', seq % 101), 0, IF(seq % 2 = 0, seq % 11 + 1, seq % 12 + 12), "
        "ELT(seq % 3 + 1, 'NE', 'DA', 'XX') FROM seq_1_to_" +
            donors,
    };
}

bool loadDatabase() {
    return benchdb::loadOnce(databaseName, EVIDENCIJAPRIZNANJA, donorCount, loadStatements(),
                             std::to_string(donorCount) + " donors and " +
                                 std::to_string(donationCount) + " donations");
}

// The parameters that the invitation list reads.
void setParameters() {
    QSETUP.free();
    for (const auto& [name, value] : {std::pair{"KORNAZIV", "Drustvo"},
                                      {"KORADRESA", "Ilica 1"},
                                      {"KORMJESTO", "Zagreb"},
                                      {"ZABRANAMJM", "3"},
                                      {"ZABRANAMJZ", "4"},
                                      {"DANIDOZABRANE", "0"},
                                      {"MJESECINEDAVANJA", "12"},
                                      {"ZABRANAMJ65GODINA", "4"},
                                      {"ZABRANATRAJNAGODINE", "75"}}) {
        QSETUP.clearBuffer();
        QSETUP.buffer().NAREDBA = name;
        QSETUP.buffer().OPISNAREDBE = value;
        QSETUP.add();
    }
}

struct ListCase {
    const char* code;
    std::function<void(reports::ReportCriteria&)> set;
    std::int32_t from = 0; // GLO:ODDATUMA
    std::int32_t to = 0;   // GLO:DODATUMA
};

const std::vector<ListCase>& cases() {
    using reports::ReportCriteria;
    const auto none = [](ReportCriteria&) {};
    const auto category = [](int id, const char* sex) {
        return [id, sex](ReportCriteria& c) {
            c.ODKATEGORIJE = id;
            c.SPOL = sex;
            c.KATEGORIJA = "z";
        };
    };
    static const std::vector<ListCase> all = {
        // Donor lists.
        {"DAV_DATUMR", none, 70000, 72000},
        {"DAV_RODENDANI", none, 82400, 82430},
        {"DAV_SPOL", [](ReportCriteria& c) { c.SPOL = "M"; }},
        {"DAV_PREB", [](ReportCriteria& c) { c.ODSIFRE = 1, c.DOSIFRE = 200; }},
        {"DAV_MJESTOR", [](ReportCriteria& c) { c.ODSIFREORG = 1, c.DOSIFREORG = 50; }},
        {"DAV_OZN", [](ReportCriteria& c) { c.OZNAKA = "P"; }},
        {"DAV_KRVNA_GRUPA",
         [](ReportCriteria& c) {
             for (auto& group : c.KRVNAGRUPA) {
                 group.clear();
             }
             c.KRVNAGRUPA[7] = "0-";
         }},
        {"DAV_BROJ_DAV", [](ReportCriteria& c) { c.ODBROJADAV = 30, c.DOBROJADAV = 39; }},
        // Donation lists.
        {"DAV_KARTICA", [](ReportCriteria& c) { c.SIFRADAVATELJA = 123457; }},
        {"DAV_DATUM", none, 81100, 81120},
        {"DAV_PRVO_DAVANJE_PER", none, 81100, 81120},
        {"DAV_AKCIJA", [](ReportCriteria& c) { c.IDAKCIJE = 500; }},
        {"DAV_BROJ_DAV_ZA", [](ReportCriteria& c) { c.ODBROJADAV = 3, c.DOBROJADAV = 5; }, 81000,
         82000},
        // Register lists.
        {"MJESTA_SVA", none},
        {"MJESTA_ZUP", [](ReportCriteria& c) { c.ZUPANIJA = 5; }},
        {"ORGANIZACIJE", none},
        {"OPCINE", none},
        {"ZUPANIJE", none},
        {"DAVALISTA", none},
        // Award, invitation and control lists.
        {"PRIZNANJA_KAND", category(3, "M")},
        {"PRIZNANJA_PRED", category(3, "M")},
        {"PRIZNAJA_DOL", category(3, "M")},
        {"PRIZNANJA_KONTROLA", category(3, "M")},
        {"AKCIJA_POZIV",
         [](ReportCriteria& c) {
             c.AKCIJA = 900;
             c.ODDATUMA = 81900;
         }},
        {"KRIVIDATUMI", none, 59000, 75000},
        {"KRIVIDATUMIDAVANJA", none, 81000, 81990},
        {"KRIVIDATUMIPRIZNANJA", none, 81000, 81990},
        {"NALJEPNICA",
         [](ReportCriteria& c) {
             c.ODSIFRE = 1, c.DOSIFRE = 100;
             c.ODSIFREORG = 1, c.DOSIFREORG = 500;
         }},
    };
    return all;
}

std::shared_ptr<rt::ui::HeadlessBackend> ui;
std::size_t listedRows = 0;
// When the fill of the list being measured began, and when the data view had its first rows
// to show (milliseconds after the start; -1 before).
Clock::time_point fillStart;
std::atomic<double> firstShownMs{-1};

// Runs the code on a thread of its own as the menu does, answering any message with its
// default button; the time from the start until the thread has ended.
double runFill(const ListCase& c, int& messages) {
    const auto start = Clock::now();
    fillStart = start;
    firstShownMs = -1;
    rt::startThread(
        [c] {
            GLO_ODDATUMA = c.from;
            GLO_DODATUMA = c.to;
            shell::TableUse davatelji(DAVATELJI), akcije(AKCIJE), evidencija(EVIDENCIJA),
                zupanije(ZUPANIJE), naselja(NASELJA), qxreport(QXREPORT), kategorije(KATPRIZNANJA),
                priznanja(EVIDENCIJAPRIZNANJA);
            reports::ReportCriteria criteria;
            c.set(criteria);
            reports::runReportCode(c.code, criteria);
        },
        0);
    while (!rt::waitUntilAllEnded(0ms)) {
        if (!ui->waitIdle(600s)) {
            std::cerr << c.code << ": no end\n" << ui->describe();
            std::exit(1);
        }
        if (!ui->requests().empty()) {
            ui->answerMessageDefault();
            ++messages;
        } else if (!rt::waitUntilAllEnded(10s)) {
            // Idle without a message: a window of the code waits for its user.
            std::cerr << c.code << ": waits for its user\n" << ui->describe();
            std::exit(1);
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The server's plan of the statement, one line per table of EXPLAIN's answer.
void printPlan(const std::shared_ptr<rt::data::odbc::Connection>& connection,
               const std::string& statement) {
    rt::data::odbc::Statement explain(connection);
    if (!explain.executeDirect("EXPLAIN " + statement)) {
        std::printf("    (no plan: %s)\n", rt::fileError().c_str());
        return;
    }
    rt::data::odbc::Row row;
    bool failed = false;
    while (explain.fetch(row, failed)) {
        // id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra
        const auto cell = [&row](std::size_t k) {
            return k < row.size() && row[k] ? *row[k] : std::string("-");
        };
        std::printf("    %s %s %s key=%s rows=%s %s\n", cell(1).c_str(), cell(2).c_str(),
                    cell(3).c_str(), cell(5).c_str(), cell(8).c_str(), cell(9).c_str());
    }
}

// The middle value; for an even count the mean of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int repetitions = 3;
    bool explain = false;
    bool quick = false;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") {
            // Every code once over 2,000 donors and 10,000 donations of a database of its own.
            quick = true;
            repetitions = 1;
            donorCount = 2'000;
            donationCount = 10'000;
            databaseName += "_quick";
        } else if (a.starts_with("--repetitions=")) {
            repetitions = std::max(1, std::atoi(a.c_str() + 14));
        } else if (a == "--explain") {
            explain = true;
        } else {
            chosen.push_back(a);
        }
    }
    ui = std::make_shared<rt::ui::HeadlessBackend>();
    rt::ui::setBackend(ui);
    if (!loadDatabase()) {
        return 1;
    }
    auto admin = rt::data::odbc::threadConnection(owner(databaseName));
    benchdb::ClientSession client(databaseName);
    QTemporaryDir folder; // the local files (the organisation, the layouts)
    if (chdir(folder.path().toLocal8Bit().constData()) != 0) {
        return 1;
    }
    setParameters();
    reports::registerReportWindows();
    // As the data view reads a list: its first slice is what it shows first.
    shell::registerDataView([](std::string_view, std::int32_t, shell::ListFill fill) {
        fill.advance(shell::ListFill::firstSlice, {});
        firstShownMs = std::chrono::duration<double, std::milli>(Clock::now() - fillStart).count();
        fill.runToEnd();
        listedRows = QXPODACI.records();
    });
    // The label list ends in the window of the label file: its rows are the labels written.
    shell::registerWindow("DATOTEKAETIKETA", [] {
        const shell::TableUse labels(ETIKETE);
        listedRows = ETIKETE.records();
    });
    std::printf("medians of %d repetitions; ratio: the fill's median over the client's; first: "
                "the first row's time; s/100k: the fill's seconds per 100,000 rows\n",
                quick ? 1 : repetitions);
    std::printf("%-22s %10s %10s %10s %10s %7s %9s %8s %s\n", "code", "fill ms", "first ms",
                "client ms", "c.first", "ratio", "rows", "s/100k", "messages");
    bool failed = false;
    for (const ListCase& c : cases()) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), c.code) == chosen.end()) {
            continue;
        }
        std::vector<double> fills;
        std::vector<double> firsts;
        std::vector<double> clients;
        std::vector<double> clientFirsts;
        std::string statement;
        int messages = 0;
        for (int r = 0; r < (quick ? 1 : repetitions); ++r) {
            listedRows = 0;
            messages = 0;
            // The pair alternates who goes first (the first of a pair takes the cold reads);
            // the client's first needs the statement of the program's first run.
            const bool clientFirst = r % 2 == 1 && !statement.empty();
            const auto timing = clientFirst ? client.run(statement) : std::nullopt;
            GLO_UPIT = "";
            fills.push_back(runFill(c, messages));
            statement = std::string(rt::clip(GLO_UPIT.view()));
            if (statement.empty()) {
                firsts.push_back(0);
                clients.push_back(0);
                clientFirsts.push_back(0);
                continue;
            }
            // A code that opens another window than the data view (the labels) shows its
            // first rows once its whole fill is done.
            firsts.push_back(firstShownMs >= 0 ? firstShownMs.load() : fills.back());
            const auto clientTiming = clientFirst ? timing : client.run(statement);
            if (!clientTiming) {
                std::cerr << c.code << ": the statement failed: " << statement << "\n";
                failed = true;
            }
            clients.push_back(clientTiming ? clientTiming->wholeMs : 0.0);
            clientFirsts.push_back(clientTiming ? clientTiming->firstMs : 0.0);
        }
        const double fill = median(fills);
        const double clientWhole = median(clients);
        std::printf("%-22s %10.1f %10.1f %10.1f %10.1f %7.2f %9zu %8.2f %d\n", c.code, fill,
                    median(firsts), clientWhole, median(clientFirsts),
                    clientWhole > 0 ? fill / clientWhole : 0.0, listedRows,
                    listedRows > 0 ? fill / 1000.0 * 100'000.0 / static_cast<double>(listedRows)
                                   : 0.0,
                    messages);
        if (explain && admin && !statement.empty()) {
            std::printf("  %s\n", statement.c_str());
            printPlan(admin, statement);
        }
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
