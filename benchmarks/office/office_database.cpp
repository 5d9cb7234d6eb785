#include "office_database.h"

#include "benchmarks/support/bench_database.h"
#include "services/history/history_schema.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace office {

namespace {

const char* const deleterProcedure = R"(CREATE TABLE bench_deleted (id INT NOT NULL PRIMARY KEY);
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
        SELECT id, id_davatelja INTO newest, donor FROM evidencija ORDER BY id DESC LIMIT 1
            FOR UPDATE;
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
        deleterProcedure,
    };
    for (const auto& statement : statements) {
        if (auto failed = database.execute(statement); !failed.empty()) {
            return failed;
        }
    }
    return {};
}

std::string addHistory(const scenario::ScenarioDatabase& database) {
    std::string script;
    for (const std::string& statement : services::historyStoreStatements()) {
        script += statement + ";\n";
    }
    script += "DELIMITER //\n";
    for (const std::string& table : services::historyTables()) {
        std::string error;
        // The key first, then the other columns in their order, as the triggers want them.
        const auto columns = database.query(
            "SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_NAME = '" +
                table + "' ORDER BY COLUMN_KEY = 'PRI' DESC, ORDINAL_POSITION",
            error);
        if (!columns) {
            return error;
        }
        if (columns->empty()) {
            continue;
        }
        for (const std::string& statement :
             services::historyTriggerStatements(database.name(), table, *columns)) {
            script += statement + " //\n";
        }
    }
    return database.execute(script + "DELIMITER ;");
}

OfficeTally tallyOffice(const scenario::ScenarioDatabase& database,
                        const std::vector<int>& failedDonors) {
    OfficeTally tally;
    tally.rows = single(database, "SELECT COUNT(*) FROM evidencija");
    tally.deleted = single(database, "SELECT COUNT(*) FROM bench_deleted");
    tally.doubled =
        single(database, "SELECT COUNT(*) FROM (SELECT id_davatelja FROM evidencija GROUP BY "
                         "id_davatelja, id_akcije HAVING COUNT(*) > 1) AS twice");
    tally.wrongCounts = single(
        database, "SELECT COUNT(*) FROM davatelji d WHERE d.brojdavanja <> (SELECT COUNT(*) FROM "
                  "evidencija e WHERE e.id_davatelja = d.id AND e.pristupodbijen <> 'DA')");
    std::ostringstream failed;
    failed << "SELECT COUNT(*) FROM evidencija WHERE id_davatelja IN (0";
    for (const int donor : failedDonors) {
        failed << ',' << donor;
    }
    failed << ")";
    tally.toldFailedButKept = single(database, failed.str());
    return tally;
}

} // namespace office
