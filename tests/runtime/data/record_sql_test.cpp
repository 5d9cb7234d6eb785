// Statements over many whole records at once: reading whole records through the SQL property,
// adding and overwriting many rows with one statement and one set of values per record.

#include "runtime/data/field_access.h"
#include "runtime/data/record_sql.h"
#include "sql_fixture.h"
#include "tests/support/cp.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using rt::data::Value;

// Adds helpers that build whole PERSON records, count rows straight through the test database, and
// read every row back through PERSON's SQL property.
class RecordSqlTest : public SqlTableTest {
protected:
    // Builds the record in the shared PERSON buffer, so it overwrites whatever a test holds there,
    // and returns a copy. Fixed values cover each field kind: VISITS is the uint16 maximum 65535,
    // and BORN is 80000 plus the id (id 2 gives 80002).
    static PersonRecord person(std::int32_t id, const std::string& name, const char* code,
                               std::int64_t oib) {
        PERSON.clear();
        PERSON->ID = id;
        PERSON->NAME = name;
        PERSON->CODE = code;
        PERSON->AMOUNT = *rt::Decimal::parse("12.50");
        PERSON->OIB = rt::Decimal(oib);
        PERSON->BORN = 80000 + id;
        PERSON->VISITS = 65535;
        PERSON->FLAG = 1;
        return *PERSON;
    }

    std::string count(const std::string& where) {
        const auto rows =
            db_->rows("SELECT COUNT(*) FROM `" + db_->name() + "`.`person` WHERE " + where);
        return rows.empty() ? "<none>" : rows.front().front();
    }

    // The pointers point into `records`, so the vector must outlive the list and must not grow
    // while the list is in use.
    static std::vector<const std::byte*> bytes(const std::vector<PersonRecord>& records) {
        std::vector<const std::byte*> list;
        for (const auto& r : records) {
            list.push_back(reinterpret_cast<const std::byte*>(&r));
        }
        return list;
    }

    // Every row, read as whole records through the SQL property, in the order of the ids.
    static std::vector<PersonRecord> rowsBySql() {
        std::vector<PersonRecord> rows;
        EXPECT_TRUE(PERSON.sql("SELECT " + rt::data::recordSelectList(PERSON.declaration()) +
                               " FROM " + rt::data::sqlTableOf(PERSON) + " ORDER BY id"))
            << rt::fileError();
        while (PERSON.next()) {
            rows.push_back(*PERSON);
        }
        return rows;
    }
};

// insertRecords yields one statement text and one value set per record; sqlEach runs that single
// text once for each set.
TEST_F(RecordSqlTest, ManyRecordsAreAddedByOneStatementAndReadBackWhole) {
    const std::vector<PersonRecord> records{person(1, "Ana", "A1", 12345678903),
                                            person(2, cp("Šime Đurić"), "B2", 0),
                                            person(3, "Iva", "C3", 98765432106)};
    const auto insert = rt::data::insertRecords(PERSON, bytes(records));
    ASSERT_EQ(insert.sets.size(), 3U);
    ASSERT_TRUE(PERSON.sqlEach(insert.text, insert.sets)) << rt::fileError();

    // Each read-back row must equal both the keyed read of the same id and the record that was
    // inserted, so a fault in the read path and a fault in the write path are each caught.
    const auto rows = rowsBySql();
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PERSON.clear();
        PERSON->ID = records[i].ID;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY));
        EXPECT_TRUE(rt::data::sameRecord(PERSON.declaration(),
                                         reinterpret_cast<const std::byte*>(&rows[i]),
                                         PERSON.recordBytes()))
            << i;
        EXPECT_TRUE(rt::data::sameRecord(PERSON.declaration(),
                                         reinterpret_cast<const std::byte*>(&records[i]),
                                         PERSON.recordBytes()))
            << i;
    }
    // A zero that the table keeps as NULL is stored as NULL.
    EXPECT_EQ(count("oib IS NULL"), "1");
}

// A read of some fields fills those and clears the others, whatever the rows hold there; a
// name that is no field of the table is refused before anything is sent.
TEST_F(RecordSqlTest, AReadOfSomeFieldsClearsTheOthers) {
    const std::vector<PersonRecord> records{person(1, "Ana", "A1", 12345678903),
                                            person(2, cp("Šime Đurić"), "B2", 98765432106)};
    const auto insert = rt::data::insertRecords(PERSON, bytes(records));
    ASSERT_TRUE(PERSON.sqlEach(insert.text, insert.sets)) << rt::fileError();

    // Both the bare field name and the prefixed one are accepted. The expected record is built by
    // clearing and then setting only ID and NAME, so every other field read this way must come
    // back cleared.
    ASSERT_TRUE(PERSON.sql("SELECT " +
                           rt::data::recordSelectList(PERSON.declaration(), {"NAME", "PE:ID"}) +
                           " FROM " + rt::data::sqlTableOf(PERSON) + " ORDER BY id"))
        << rt::fileError();
    std::vector<PersonRecord> rows;
    while (PERSON.next()) {
        rows.push_back(*PERSON);
    }
    ASSERT_EQ(rows.size(), 2U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PERSON.clear();
        PERSON->ID = records[i].ID;
        PERSON->NAME = records[i].NAME;
        EXPECT_TRUE(rt::data::sameRecord(PERSON.declaration(),
                                         reinterpret_cast<const std::byte*>(&rows[i]),
                                         reinterpret_cast<const std::byte*>(&*PERSON)))
            << i;
    }
    // An unknown name throws out_of_range while the select list is built, before any statement
    // exists.
    EXPECT_THROW(static_cast<void>(rt::data::recordSelectList(PERSON.declaration(), {"NOSUCH"})),
                 std::out_of_range);
}

TEST_F(RecordSqlTest, OnlyTheChangedColumnsAreWrittenBack) {
    std::vector<PersonRecord> read{person(1, "Ana", "A1", 0), person(2, "Iva", "B2", 0)};
    const auto insert = rt::data::insertRecords(PERSON, bytes(read));
    ASSERT_TRUE(PERSON.sqlEach(insert.text, insert.sets)) << rt::fileError();
    std::vector<PersonRecord> changed = read;
    changed[0].VISITS = 3;
    changed[1].NAME = "Iva Marija";
    // Each pair is a (before, after) record. The result is the set of fields that differ in any
    // pair, in field order: VISITS from the first pair and NAME from the second give {1, 6}.
    const auto fields = rt::data::changedFields(
        PERSON.declaration(), {{reinterpret_cast<const std::byte*>(&read[0]),
                                reinterpret_cast<const std::byte*>(&changed[0])},
                               {reinterpret_cast<const std::byte*>(&read[1]),
                                reinterpret_cast<const std::byte*>(&changed[1])}});
    EXPECT_EQ(fields, (std::vector<std::size_t>{1, 6})); // NAME, VISITS
    // Another workstation changes a column that the rows do not change: it stays.
    db_->execute("UPDATE `" + db_->name() + "`.`person` SET flag = 7");
    // Only NAME and VISITS are set, so the FLAG of 7 written outside the table survives in both
    // rows, even though the records still hold 1.
    const auto update = rt::data::updateRecords(PERSON, fields, bytes(changed));
    ASSERT_TRUE(PERSON.sqlEach(update.text, update.sets)) << rt::fileError();

    const auto rows = rowsBySql();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].VISITS, 3);
    EXPECT_EQ(rows[1].NAME.view(), "Iva Marija");
    EXPECT_EQ(rows[0].FLAG, 7);
    EXPECT_EQ(rows[1].FLAG, 7);
}

TEST_F(RecordSqlTest, ASetThatFailsFailsTheStatement) {
    // Both records share code A1, and KCODE is unique, so the statement fails with a duplicate
    // key.
    const std::vector<PersonRecord> records{person(1, "Ana", "A1", 0), person(2, "Iva", "A1", 0)};
    const auto insert = rt::data::insertRecords(PERSON, bytes(records));
    EXPECT_FALSE(PERSON.sqlEach(insert.text, insert.sets));
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
    // The same statement runs again with other values.
    const std::vector<PersonRecord> others{person(3, "Ema", "E3", 0)};
    const auto again = rt::data::insertRecords(PERSON, bytes(others));
    EXPECT_TRUE(PERSON.sqlEach(again.text, again.sets)) << rt::fileError();
    EXPECT_EQ(count("id = 3"), "1");
}

TEST_F(RecordSqlTest, KeyLookupsFindWhatKeyedReadsFind) {
    addPerson(5, "Ana", "A5");
    addPerson(3, "ana", "A3");
    addPerson(7, cp("Šime"), "S7", 0, 12345678903);
    // Each key buffer is searched both by firstByKey and by a keyed get: "ANA" and "šIME" differ
    // only in case from stored names, "Ema" carries a stored OIB under a name no row has, and the
    // last is blank in both name and OIB.
    std::vector<PersonRecord> keys{person(0, "ANA", "", 0), person(0, cp("šIME"), "", 0),
                                   person(0, "Ema", "", 12345678903), person(0, "", "", 0)};
    const auto collations = rt::data::textCollations(PERSON);
    EXPECT_FALSE(collations.empty());
    for (const auto key : {PE_KNAME, PE_KOIB}) {
        const auto lookup = rt::data::firstByKey(PERSON, key.index, 0, bytes(keys), collations);
        ASSERT_TRUE(HOLDER.sql(lookup.text(), lookup.parameters())) << rt::fileError();
        // Starting every slot at -1 keeps only the first row returned for each key position; an
        // empty id becomes 0, which matches a keyed get that found nothing.
        std::vector<std::int32_t> found(keys.size(), -1);
        while (HOLDER.next()) {
            const auto index = static_cast<std::size_t>(std::stoi(std::string(HOLDER->C1.view())));
            if (found[index] == -1) {
                const std::string id(HOLDER->C2.view());
                found[index] = id.empty() ? 0 : std::stoi(id);
            }
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            PERSON.clear();
            *PERSON = keys[i];
            // The expected value comes from a keyed read of the same buffer on the same key, with
            // 0 standing for no row found.
            const std::int32_t expected = PERSON.get(key) ? PERSON->ID : 0;
            EXPECT_EQ(found[i], expected) << key.index << " " << i;
        }
    }
}

} // namespace
