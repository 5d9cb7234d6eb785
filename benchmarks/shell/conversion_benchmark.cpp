// "Konv." of an older register, at the program's default timeouts (a reply within 20 s before
// the server is asked whether it still works on the statement): the register has the older
// layout (no count of donations in `evidencija`, no holidays' table, no note on postcards,
// without the award lists' keys, a donation's address narrower than the donor's) and texts
// stored padded by an older program. Each step is sent as "Konv." sends it, through QXSELECT,
// once the one before has been answered. Reported: each step with its time and outcome, and
// whether the register is up to date afterwards (every step done, the keys there, no padded
// text left, every text column of `evidencija` in cp1250_croatian_ci).
//
//   bench_conversion [--quick] [donors]
//
// The register has `donors` donors (1,000,000 unless given), five donations each and one
// award row each, made with SQL from the server's number sequences in minutes; --quick makes
// 2,000 donors and only checks the outcome, as the suite runs it. Needs the private MariaDB
// (source .local/db/env.sh); the database it makes is dropped.

#include "benchmarks/support/bench_database.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "services/datamodel/datamodel_tables.h"
#include "shell/schema_conversion.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

const std::string databaseName = "vomar_bench_conversion";

// The older layout, made from the base schema's.
const std::vector<std::string> olderLayout = {
    "ALTER TABLE evidencija DROP COLUMN brdavanja, MODIFY adresa VARCHAR(99) NULL DEFAULT '', "
    "DROP INDEX KDATUMDAVATELJ",
    "ALTER TABLE davatelji DROP INDEX KSPOLAKTIVANIDBROJ",
    "ALTER TABLE evidencijapriznanja DROP INDEX KKATPRIMIODAVATELJ, DROP INDEX KDAVATELJPRIMIO",
    "DROP TABLE praznici",
    "ALTER TABLE dopisnice DROP COLUMN napomena",
};

// The register's rows: every donor with five donations and one award row; one donor and one
// donation in 100,000 stored padded with blanks.
std::vector<std::string> registerRows(long donors) {
    const std::string n = std::to_string(donors);
    const std::string padded = "IF(seq % 100000 = 0, '   ', '')";
    return {
        benchdb::awardCategoriesInsert,
        "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
        "brojdavanja, brojdarivanjado, id_prebivalista, id_organizacije) SELECT seq, "
        "CONCAT('Prezime', seq % 997, " +
            padded +
            "), CONCAT('Ime', seq % 101), IF(seq % 2 = 0, 'M', 'Z'), 60000 + seq % 20000, 'A+', "
            "'Zagreb', CONCAT('Ilica ', seq % 300), 5, seq % 40, 1 + seq % 50, 1 + seq % 200 "
            "FROM seq_1_to_" +
            n,
        "INSERT INTO evidencija (id, id_davatelja, prezime, ime, adresa, datum, id_akcije, "
        "id_davalista, nazivdavalista, pristupodbijen, spol, krvnagrupa) SELECT seq, (seq - 1) % " +
            n + " + 1, CONCAT('Prezime', ((seq - 1) % " + n + " + 1) % 997, " + padded +
            "), CONCAT('Ime', ((seq - 1) % " + n +
            " + 1) % 101), CONCAT('Ilica ', seq % 300), 81002 + (seq - 1) DIV " + n +
            ", 2 + (seq - 1) DIV " + n + ", 1, 'Dom zdravlja', 'NE', 'M', 'A+' FROM seq_1_to_" +
            std::to_string(donors * 5),
        "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
        "primiopriznanje) SELECT seq, seq, CONCAT('Prezime', seq % 997), CONCAT('Ime', seq % 101), "
        "1 + seq % 11, IF(seq % 3 = 0, 'DA', 'NE') FROM seq_1_to_" +
            n,
    };
}

// The first cell of a query on the admin connection, "?" when it failed.
std::string cell(const std::string& sql) {
    if (!QXSELECT.sql(sql) || !QXSELECT.next()) {
        return "?";
    }
    return std::string(QXSELECT->P1.clipped());
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const long donors = quick ? 2000 : (argc > 1 ? std::atol(argv[1]) : 1000000);
    // Every connection of the run, the loading one included, has the program's defaults.
    rt::data::odbc::setConnectionTimeouts(rt::data::odbc::ConnectionTimeouts{});
    auto admin = benchdb::useDatabase(databaseName);
    if (!admin || !benchdb::makeDatabase(*admin, databaseName)) {
        return 1;
    }
    std::cerr << "making an older register of " << donors << " donors ...\n";
    for (const auto& statement : olderLayout) {
        if (!admin->execute(statement)) {
            std::cerr << statement << ": " << rt::fileError() << "\n";
            return 1;
        }
    }
    for (const auto& statement : registerRows(donors)) {
        const auto start = std::chrono::steady_clock::now();
        if (!admin->execute(statement)) {
            std::cerr << rt::fileError() << "\n";
            return 1;
        }
        std::cerr << "  " << statement.substr(0, statement.find(" (")) << ": " << std::fixed
                  << std::setprecision(0) << secondsSince(start) << " s\n";
    }
    if (!QXSELECT.isOpen() && !QXSELECT.open()) {
        std::cerr << rt::fileError() << "\n";
        return 1;
    }

    // The steps as "Konv." sends them.
    bool allDone = true;
    const auto whole = std::chrono::steady_clock::now();
    std::cout << "Konv. of " << donors << " donors, " << donors * 5 << " donations, " << donors
              << " award rows (reply timeout " << rt::data::odbc::connectionTimeouts().reply.count()
              << " s)\n";
    for (const std::string& statement : shell::schemaConversionStatements(databaseName)) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = QXSELECT.sql(statement);
        const double seconds = secondsSince(start);
        const std::string code = rt::fileErrorCode();
        const bool there = !done && (code == "1050" || code == "1060" || code == "1061");
        allDone = allDone && (done || there);
        std::cout << std::fixed << std::setprecision(1) << std::setw(8) << seconds << " s  "
                  << (done    ? "done         "
                      : there ? "there already"
                              : "FAILED       ")
                  << rt::cp1250ToUtf8(shell::conversionStepName(statement))
                  << (done || there ? "" : " (" + code + ": " + rt::fileError() + ")") << "\n";
    }
    std::cout << std::setw(8) << secondsSince(whole) << " s  in all\n";

    const std::string schema = "TABLE_SCHEMA = '" + databaseName + "'";
    const struct {
        const char* what;
        std::string query;
        std::string expected;
    } checks[] = {
        {"count of donations added",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE " + schema +
             " AND TABLE_NAME = 'evidencija' AND COLUMN_NAME = 'brdavanja'",
         "1"},
        {"keys of the award lists",
         "SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS WHERE " + schema +
             " AND INDEX_NAME IN ('KSPOLAKTIVANIDBROJ', 'KKATPRIMIODAVATELJ', 'KDAVATELJPRIMIO')",
         "3"},
        {"donations' key of their day",
         "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE " + schema +
             " AND TABLE_NAME = 'evidencija' AND INDEX_NAME = 'KDATUMDAVATELJ'",
         "10"},
        {"padded texts left",
         "SELECT (SELECT COUNT(*) FROM davatelji WHERE prezime LIKE '% ') + (SELECT COUNT(*) FROM "
         "evidencija WHERE prezime LIKE '% ')",
         "0"},
        {"text columns of evidencija in another collation",
         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE " + schema +
             " AND TABLE_NAME = 'evidencija' AND COLLATION_NAME <> 'cp1250_croatian_ci'",
         "0"},
    };
    bool upToDate = allDone;
    for (const auto& check : checks) {
        const std::string seen = cell(check.query);
        upToDate = upToDate && seen == check.expected;
        std::cout << "  " << check.what << ": " << seen << "\n";
    }
    QXSELECT.close();
    rt::data::TableBase::closeAllOnThisThread();
    admin->execute("DROP DATABASE IF EXISTS " + databaseName);
    std::cout << (upToDate ? "the register is up to date\n" : "THE REGISTER IS NOT UP TO DATE\n");
    return upToDate ? 0 : 1;
}
