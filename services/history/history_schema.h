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
//   prije, poslije          the row before and after, as a JSON object of its columns
//
// A change that leaves every column as it was leaves nothing. The view `promjene` reads the
// same rows one changed column a row.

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

// The history's database, table and view, each made where it is missing.
std::vector<std::string> historyStoreStatements();

// The statements that (re)make the three triggers of `table` of `database`, whose columns
// are `columns` in their order and whose key is the first of them.
std::vector<std::string> historyTriggerStatements(std::string_view database, std::string_view table,
                                                  const std::vector<std::string>& columns);

// Makes the history's store and the triggers of every table of historyTables() in `database`
// from the columns the server has now, through `through` (an open SQL table of the thread,
// QXSELECT), so that a table changed since gets triggers of its present columns. A table
// the database lacks is passed over. The names of the failed steps with the server's
// words go to `failed`; false when any failed.
bool installHistory(rt::data::TableBase& through, std::string_view database,
                    std::vector<std::string>& failed);

} // namespace services
