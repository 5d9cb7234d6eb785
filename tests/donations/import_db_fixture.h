/*
 * Sets up the import's database tests: ImportDatabaseTest's SetUp empties QSETUP, stores the two
 * ban parameters and inserts the seed rows by SQL, and TearDown empties QSETUP again.
 * openForImport opens the import's tables, stage adds one PODCSV row and donor reads back the
 * columns the tests compare. blocksOf stands in for a spreadsheet by answering block reads from a
 * map of cell names.
 */
#pragma once

// What the database tests of the import share: a database with a donation site (3), a drive
// (1, 05.03.2024 at "Dom zdravlja"), two donors (1 Horvat Ana with 10 carried and 20 recorded
// donations, 2 Kovac Iva with none) and the ban months, and the staging of rows for them.

#include "donations/import/reading.h"
#include "runtime/automation/cell_address.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/services/database_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>

namespace import_test {

using namespace services_test;

// A block reader over named cells ("D2"); the cells not named are empty.
inline donations::SheetBlockReader blocksOf(const std::map<std::string, std::string>& cells) {
    // The map is captured by value, so the reader keeps working after the caller's map is gone.
    // Each call answers rows first to last inclusive over the full column range, row by row; rows
    // 2 to 3 give 2 rows, and a cell not in the map gives an empty text.
    return [cells](std::int32_t first, std::int32_t last) {
        rt::automation::AnswerBlock block;
        block.rows = last - first + 1;
        block.columns = donations::lastSheetColumn - donations::firstSheetColumn + 1;
        for (std::int32_t row = first; row <= last; ++row) {
            for (std::int32_t column = donations::firstSheetColumn;
                 column <= donations::lastSheetColumn; ++column) {
                const auto found = cells.find(rt::automation::cellName(row, column));
                block.texts.push_back(found == cells.end() ? std::string() : found->second);
            }
        }
        return block;
    };
}

inline void setParameter(const std::string& name, const std::string& value) {
    QSETUP.clearBuffer();
    QSETUP.buffer().NAREDBA = name;
    QSETUP.buffer().OPISNAREDBE = value;
    QSETUP.add();
}

inline void openForImport() {
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &PODCSV, &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &DAVALISTA,
             &AKCIJE, &UCENJESPOLA, &QXSELECT}) {
        openAsAWindow(*table);
    }
}

inline void stage(std::int32_t donor, std::int32_t date, std::int32_t total,
                  std::string_view phone = {}, std::int32_t drive = 1,
                  std::string_view surname = "Horvat") {
    // Clearing first keeps the previous staged row's fields out of this one. Every row gets site
    // 3, first name Ana, sex Z and DAOKRV DA.
    PODCSV.clear();
    PODCSV->IDDAVATELJA = donor;
    PODCSV->IDAKCIJE = drive;
    PODCSV->SIFDAVALISTA = 3;
    PODCSV->DATUM = date;
    PODCSV->BROJ = total;
    PODCSV->PREZIME = surname;
    PODCSV->IME = "Ana";
    PODCSV->SPOL = "Z";
    PODCSV->DAOKRV = "DA";
    PODCSV->TELEFON = phone;
    // An ASSERT in a void helper returns only from stage, so a failed add does not end the calling
    // test body by itself.
    ASSERT_TRUE(PODCSV.add()) << rt::errorText();
}

class ImportDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Emptying QSETUP first leaves the two ban parameters, 3 and 4, as its only rows.
        QSETUP.free();
        setParameter("ZABRANAMJM", "3");
        setParameter("ZABRANAMJZ", "4");
        sql("insert into davalista (id, naziv, adresa) values (3, 'Dom zdravlja', 'Ulica 1')");
        sql("insert into akcije (id, opis, datum, opis_davalista) values (1, 'Akcija', 81517, "
            "'Dom zdravlja')");
        sql("insert into davatelji (id, prezime, ime, spol, telefon, mobitel, adresa, "
            "brojdarivanjado, brojdavanja, datzaddarivanja, zabranadarivanjado) values "
            "(1, 'Horvat', 'Ana', 'Z', '040555', '091000', 'Stara 5', 10, 20, 81600, 81700), "
            "(2, 'Kovac', 'Iva', 'Z', '', '', '', 0, 0, 0, 0)");
    }
    void TearDown() override {
        QSETUP.free();
        DatabaseTest::TearDown();
    }

    std::string donor(int id) {
        const auto row = rows("select concat_ws('|', brojdarivanjado, brojdavanja, "
                              "datzaddarivanja, zabranadarivanjado, telefon, mobitel, adresa) "
                              "from davatelji where id = " +
                                  std::to_string(id),
                              1);
        return row.empty() ? "<none>" : row.front().front();
    }
};

} // namespace import_test
