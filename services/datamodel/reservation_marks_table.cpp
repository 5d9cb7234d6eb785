#include "services/datamodel/reservation_marks_table.h"

std::string reservationMarksTableSql(std::string_view name) {
    // tablica, broj: the reserved row (its table's name and its number); oznaka: the mark of
    // the session that reserved it; posluzitelj: the server that session is on ("host:port");
    // otisak: the row's values as reserved, digested.
    return "CREATE TABLE " + std::string(name) +
           " (\n"
           "  `tablica` VARCHAR(64) NOT NULL,\n"
           "  `broj` BIGINT(20) NOT NULL,\n"
           "  `oznaka` VARCHAR(64) NOT NULL,\n"
           "  `posluzitelj` VARCHAR(255) NOT NULL,\n"
           "  `otisak` CHAR(32) NOT NULL,\n"
           "  `rezervirano` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
           "  PRIMARY KEY (`tablica`, `broj`)\n"
           ") ENGINE=InnoDB DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci";
}
