#include "office_database.h"

#include "benchmarks/support/bench_database.h"
#include "runtime/core/date.h"
#include "services/history/history_schema.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace office {

namespace {

// The deleting clerk's table and procedure, for the donations of `drive`.
std::string deleterProcedure(int drive) {
    return R"(CREATE TABLE bench_deleted (id INT NOT NULL PRIMARY KEY);
DELIMITER //
CREATE PROCEDURE bench_delete_newest(times INT)
BEGIN
    DECLARE newest INT DEFAULT NULL;
    DECLARE donor INT DEFAULT NULL;
    DECLARE done INT DEFAULT 0;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET newest = NULL;
    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION ROLLBACK;
    WHILE done < times DO
        SET newest = NULL;
        START TRANSACTION;
        SELECT id, id_davatelja INTO newest, donor FROM evidencija WHERE id_akcije = )" +
           std::to_string(drive) + R"(
            ORDER BY id DESC LIMIT 1 FOR UPDATE;
        IF newest IS NOT NULL THEN
            DELETE FROM evidencija WHERE id = newest;
            UPDATE davatelji SET brojdavanja = brojdavanja - 1 WHERE id = donor;
            INSERT INTO bench_deleted (id) VALUES (newest);
        END IF;
        COMMIT;
        DO SLEEP(0.02);
        SET done = done + 1;
    END WHILE;
END //
DELIMITER ;)";
}

std::int64_t single(const scenario::ScenarioDatabase& database, const std::string& query) {
    std::string error;
    const auto rows = database.query(query, error);
    if (!rows || rows->empty()) {
        std::cerr << "bench_office: " << query << ": " << error << "\n";
        return -1;
    }
    return std::atoll(rows->front().c_str());
}

} // namespace

std::string makeOfficeDatabase(scenario::ScenarioDatabase& database, int donors) {
    const std::string count = std::to_string(donors);
    const std::string day = std::to_string(driveDay);
    const std::vector<std::string> statements = {
        "INSERT INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja')",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) VALUES "
        "(1, 'Akcija ureda', " +
            day + ", " + day + ", 3, 'Dom zdravlja')",
        benchdb::awardCategoriesInsert,
        "INSERT INTO davatelji (id, prezime, ime, spol, datumr, krvnagrupa, mjesto, adresa, "
        "brojdavanja, brojdarivanjado) SELECT seq, CONCAT('Prezime', seq), "
        "CONCAT('Ime', seq % 101), IF(seq % 2 = 0, 'M', 'Z'), 60000 + seq % 20000, 'A+', "
        "'Zagreb', CONCAT('Ilica ', seq % 300), 0, 0 FROM seq_1_to_" +
            count,
        "INSERT INTO evidencijapriznanja (id, id_davatelja, prezime, ime, kategorija, "
        "primiopriznanje) SELECT (d.seq - 1) * 23 + k.id, d.seq, CONCAT('Prezime', d.seq), "
        "CONCAT('Ime', d.seq % 101), k.id, 'XX' FROM seq_1_to_" +
            count + " d JOIN katpriznanja k ON k.spol = IF(d.seq % 2 = 0, 'M', 'Z')",
        deleterProcedure(1),
    };
    for (const auto& statement : statements) {
        if (auto failed = database.execute(statement); !failed.empty()) {
            return failed;
        }
    }
    return {};
}

std::string prepareRegisterOffice(const scenario::ScenarioDatabase& database, int donors,
                                  OfficePlace& place) {
    std::string error;
    if (const auto left = database.query("SHOW TABLES LIKE 'bench_office_place'", error);
        left && !left->empty()) {
        if (auto failed = restoreRegister(database); !failed.empty()) {
            return "the run before could not be taken back: " + failed;
        }
    }
    const std::string last = std::to_string(donors);
    if (single(database, "SELECT COUNT(*) FROM davatelji WHERE id BETWEEN 1 AND " + last) !=
        donors) {
        return "the register does not hold donors 1 to " + last;
    }
    place = {static_cast<int>(single(database, "SELECT COALESCE(MAX(id), 0) + 1 FROM akcije")), 1,
             donors};
    const std::string drive = std::to_string(place.drive);
    const std::string day = std::to_string(rt::today());
    const std::string donorRange = " BETWEEN 1 AND " + last;
    const std::vector<std::string> statements = {
        "CREATE TABLE bench_office_place (drive INT NOT NULL, first_donor INT NOT NULL, "
        "last_donor INT NOT NULL)",
        "INSERT INTO bench_office_place VALUES (" + drive + ", 1, " + last + ")",
        "CREATE TABLE bench_office_donors AS SELECT * FROM davatelji WHERE id" + donorRange,
        "CREATE TABLE bench_office_awards AS SELECT * FROM evidencijapriznanja WHERE "
        "id_davatelja" +
            donorRange,
        "INSERT IGNORE INTO davalista (id, naziv) VALUES (3, 'Dom zdravlja')",
        "INSERT INTO akcije (id, opis, datum, dodatuma, id_davalista, opis_davalista) SELECT " +
            drive + ", 'Akcija ureda', " + day + ", " + day +
            ", id, naziv FROM davalista WHERE id = 3",
        deleterProcedure(place.drive),
    };
    for (const auto& statement : statements) {
        if (auto failed = database.execute(statement); !failed.empty()) {
            return failed;
        }
    }
    return {};
}

std::string restoreRegister(const scenario::ScenarioDatabase& database) {
    const std::string place = "(SELECT drive FROM bench_office_place)";
    const std::string donors =
        " BETWEEN (SELECT first_donor FROM bench_office_place) AND (SELECT last_donor FROM "
        "bench_office_place)";
    return database.execute(
        "START TRANSACTION; DELETE FROM evidencija WHERE id_akcije = " + place +
        "; DELETE FROM evidencijapriznanja WHERE id_davatelja" + donors +
        "; INSERT INTO evidencijapriznanja SELECT * FROM bench_office_awards; DELETE FROM "
        "davatelji WHERE id" +
        donors +
        "; INSERT INTO davatelji SELECT * FROM bench_office_donors; DELETE FROM akcije WHERE id "
        "= " +
        place +
        "; COMMIT; DROP PROCEDURE IF EXISTS bench_delete_newest; DROP TABLE IF EXISTS "
        "bench_deleted, bench_office_donors, bench_office_awards, bench_office_place");
}

std::string addHistory(const scenario::ScenarioDatabase& database) {
    std::string script;
    for (const std::string& statement : services::historyStoreStatements()) {
        script += statement + ";\n";
    }
    script += "DELIMITER //\n";
    for (const std::string& table : services::historyTables()) {
        std::string error;
        const auto rows =
            database.query(services::historyColumnsQuery(database.name(), table), error);
        if (!rows) {
            return error;
        }
        if (rows->empty()) {
            continue;
        }
        std::vector<services::HistoryColumn> columns;
        for (const std::string& row : *rows) {
            const auto tab = row.find('\t');
            columns.push_back(services::historyColumn(row.substr(0, tab), row.substr(tab + 1)));
        }
        for (const std::string& statement :
             services::historyTriggerStatements(database.name(), table, columns)) {
            script += statement + " //\n";
        }
    }
    return database.execute(script + "DELIMITER ;");
}

OfficeTally tallyOffice(const scenario::ScenarioDatabase& database, const OfficePlace& place,
                        const std::vector<int>& failedDonors) {
    const std::string drive = " id_akcije = " + std::to_string(place.drive);
    const std::string donors =
        " BETWEEN " + std::to_string(place.firstDonor) + " AND " + std::to_string(place.lastDonor);
    OfficeTally tally;
    tally.rows = single(database, "SELECT COUNT(*) FROM evidencija WHERE" + drive);
    tally.deleted = single(database, "SELECT COUNT(*) FROM bench_deleted");
    tally.doubled =
        single(database, "SELECT COUNT(*) FROM (SELECT id_davatelja FROM evidencija "
                         "WHERE" +
                             drive + " GROUP BY id_davatelja HAVING COUNT(*) > 1) AS twice");
    tally.wrongCounts =
        single(database, "SELECT COUNT(*) FROM davatelji d WHERE d.id" + donors +
                             " AND d.brojdavanja <> (SELECT COUNT(*) FROM evidencija e WHERE "
                             "e.id_davatelja = d.id AND e.pristupodbijen <> 'DA')");
    std::ostringstream failed;
    failed << "SELECT COUNT(*) FROM evidencija WHERE" << drive << " AND id_davatelja IN (0";
    for (const int donor : failedDonors) {
        failed << ',' << donor;
    }
    failed << ")";
    tally.toldFailedButKept = single(database, failed.str());
    return tally;
}

} // namespace office
