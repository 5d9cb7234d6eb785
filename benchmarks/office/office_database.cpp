#include "office_database.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace office {

namespace {

constexpr const char* awardCategories =
    "INSERT INTO katpriznanja (id, spol, min, katod, katdo, opis) VALUES "
    "(1,'M',1,1,9,'z'),(2,'M',10,10,19,'z'),(3,'M',20,20,29,'z'),(4,'M',30,30,39,'z'),"
    "(5,'M',40,40,49,'z'),(6,'M',50,50,74,'s'),(7,'M',75,75,99,'s'),(8,'M',100,100,124,'g'),"
    "(9,'M',125,125,149,'h'),(10,'M',150,150,199,'h'),(11,'M',200,200,299,'h'),"
    "(12,'Z',1,1,4,'z'),(13,'Z',5,5,9,'z'),(14,'Z',10,10,19,'z'),(15,'Z',20,20,24,'z'),"
    "(16,'Z',25,25,34,'z'),(17,'Z',35,35,54,'s'),(18,'Z',55,55,74,'s'),(19,'Z',75,75,99,'g'),"
    "(20,'Z',100,100,124,'h'),(21,'Z',125,125,149,'h'),(22,'Z',150,150,199,'h'),"
    "(23,'Z',200,200,299,'h')";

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
        awardCategories,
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
