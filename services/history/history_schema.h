#pragma once

// The history of the register's rows, kept by the server: every row added, changed or deleted
// in the tables of people, donations, drives and the code lists leaves one row in the table
// `povijest` of the database `vomar_povijest` (kept apart, so that the program's account may
// be given only SELECT and INSERT there), written by triggers of the register's tables:
//
//   baza, tablica, kljuc    the register's database, the table and the row's key
//   radnja                  "I" added, "U" changed, "D" deleted
//   vrijeme                 the server's moment, to the microsecond
//   korisnik, stanica       the program's user and station (history_session.h); a session
//                           without them leaves its database account and host
//   racun, razlog           the database account; the batch job that wrote, if any
//   prije, poslije          JSON objects of columns: of an addition, the key after; of a
//                           change, the columns it changed, before and after; of a deletion,
//                           the whole row before
//
// A change that leaves every column as it was (to the letter case) leaves nothing. An entry
// written before keeping only the changed columns holds both whole rows; the readers take
// either. The view `promjene` reads the entries one changed column a row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::data {
class TableBase;
}

namespace services {

inline constexpr std::string_view historyDatabase = "vomar_povijest";

// The register's tables whose rows keep a history, in lower case as the server names them.
const std::vector<std::string>& historyTables();

// One column of a table whose history is kept: how the triggers compare and write its value.
struct HistoryColumn {
    enum class Kind { Number, Text, Other };
    std::string name;
    Kind kind = Kind::Other;
};

// The query of the columns of `table` of `database`, the key first and the others in their
// order: the name and the kind ("N" number, "T" text, "O" other) of each.
std::string historyColumnsQuery(std::string_view database, std::string_view table);
HistoryColumn historyColumn(std::string_view name, std::string_view kind);

// The history's database, table and view, each made where it is missing.
std::vector<std::string> historyStoreStatements();

// The statements that (re)make the three triggers of `table` of `database`, whose columns
// are `columns` in their order and whose key is the first of them.
std::vector<std::string> historyTriggerStatements(std::string_view database, std::string_view table,
                                                  const std::vector<HistoryColumn>& columns);

// The row of `table` of `database` whose key is `key`, as it stands now, as the image of a
// deletion holds it (a JSON object of every column, the key first), read through `through`;
// `image` is left empty when there is no such row. False when the server could not be asked.
bool currentRowImage(rt::data::TableBase& through, std::string_view database,
                     std::string_view table, std::int64_t key, std::optional<std::string>& image);

// Makes the history's store and the triggers of every table of historyTables() in `database`
// from the columns the server has now, through `through` (an open SQL table of the thread,
// QXSELECT), so that a table changed since gets triggers of its present columns. A table
// the database lacks is passed over. The names of the failed steps with the server's
// words go to `failed`; false when any failed.
bool installHistory(rt::data::TableBase& through, std::string_view database,
                    std::vector<std::string>& failed);

} // namespace services
