// A text written to an SQL column is stored as typed: the blanks that pad a field to its width
// (a padded entry leaves them in a zero-ended text too) never reach the column, whichever way
// the row is written; reading pads the field again.

#include "runtime/data/field_access.h"
#include "runtime/data/record_sql.h"
#include "sql_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class StoredTextTest : public SqlTableTest {
protected:
    // The lengths of the stored name and code of the row `id`, as "name|code".
    std::string storedLengths(std::int32_t id) {
        const auto rows = db_->rows("SELECT LENGTH(name), LENGTH(code) FROM `" + db_->name() +
                                    "`.`person` WHERE id = " + std::to_string(id));
        return rows.empty() ? "<none>" : rows.front().at(0) + "|" + rows.front().at(1);
    }

    // A record as a padded entry leaves it: the typed text followed by blanks to the width.
    static PersonRecord typed(std::int32_t id, const std::string& name, const std::string& code) {
        PERSON.clear();
        PERSON->ID = id;
        PERSON->NAME = name + std::string(30 - name.size(), ' ');
        PERSON->CODE = code;
        return *PERSON;
    }

    static std::vector<const std::byte*> bytesOf(const PersonRecord& record) {
        return {reinterpret_cast<const std::byte*>(&record)};
    }
};

struct Writer {
    const char* name;
    std::function<bool(const PersonRecord&)> write;
};

TEST_F(StoredTextTest, EveryWriterStoresTheTypedTextWithoutItsPadding) {
    const std::vector<Writer> writers{
        {"add",
         [](const PersonRecord& r) {
             *PERSON = r;
             return PERSON.add();
         }},
        {"put after a read",
         [](const PersonRecord& r) {
             PERSON.clear();
             PERSON->ID = r.ID;
             PERSON->NAME = "x";
             PERSON->CODE = "x" + std::to_string(r.ID);
             if (!PERSON.add()) {
                 return false;
             }
             PERSON->ID = r.ID;
             if (!PERSON.get(PE_PRIMARY)) {
                 return false;
             }
             *PERSON = r;
             return PERSON.put();
         }},
        {"insert of many records",
         [](const PersonRecord& r) {
             const auto insert = rt::data::insertRecords(PERSON, bytesOf(r));
             return PERSON.sqlEach(insert.text, insert.sets);
         }},
        {"update of many records",
         [](const PersonRecord& r) {
             PERSON.clear();
             PERSON->ID = r.ID;
             PERSON->NAME = "x";
             PERSON->CODE = "x" + std::to_string(r.ID);
             if (!PERSON.add()) {
                 return false;
             }
             const std::vector<std::size_t> fields{1, 2}; // PE:NAME, PE:CODE
             const auto update = rt::data::updateRecords(PERSON, fields, bytesOf(r));
             return PERSON.sqlEach(update.text, update.sets);
         }},
    };
    std::int32_t id = 0;
    for (const Writer& writer : writers) {
        ++id;
        const PersonRecord record = typed(id, "Horvat", "A" + std::to_string(id));
        ASSERT_TRUE(writer.write(record)) << writer.name << ": " << rt::fileError();
        EXPECT_EQ(storedLengths(id), "6|2") << writer.name;
        PERSON.clear();
        PERSON->ID = id;
        ASSERT_TRUE(PERSON.get(PE_PRIMARY)) << writer.name;
        EXPECT_EQ(std::string(PERSON->NAME.view()), "Horvat") << writer.name;
        EXPECT_EQ(std::string(PERSON->CODE.view()), "A" + std::to_string(id) + "        ")
            << writer.name;
    }
}

TEST_F(StoredTextTest, LeadingAndInnerBlanksStayAndAnAllBlankTextIsEmpty) {
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {{"  Ana Marija", "  Ana Marija"}, {"Ana  ", "Ana"}, {"     ", ""}, {"", ""}};
    std::int32_t id = 0;
    for (const auto& c : cases) {
        ++id;
        PERSON.clear();
        PERSON->ID = id;
        PERSON->NAME = c.typed;
        PERSON->CODE = "C" + std::to_string(id);
        ASSERT_TRUE(PERSON.add()) << c.typed << ": " << rt::fileError();
        const auto rows = db_->rows("SELECT CONCAT('[', name, ']') FROM `" + db_->name() +
                                    "`.`person` WHERE id = " + std::to_string(id));
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows.front().front(), "[" + c.stored + "]") << "[" << c.typed << "]";
    }
}

// A row written without its padding is changed again at once, and a row that an older program
// stored padded is changed (and so tidied) too: neither counts as changed by another station.
TEST_F(StoredTextTest, ARowIsChangedAgainWhetherItWasStoredPaddedOrNot) {
    *PERSON = typed(1, "Horvat", "A1");
    ASSERT_TRUE(PERSON.add()) << rt::fileError();
    PERSON->CODE = "B2";
    ASSERT_TRUE(PERSON.put()) << rt::errorCode() << " " << rt::fileError();
    EXPECT_EQ(storedLengths(1), "6|2");

    ASSERT_TRUE(
        db_->execute("INSERT INTO `" + db_->name() +
                     "`.`person` (id, name, code) VALUES (2, 'Babic                ', 'C3   ')"));
    PERSON.clear();
    PERSON->ID = 2;
    ASSERT_TRUE(PERSON.get(PE_PRIMARY));
    PERSON->FLAG = 1;
    ASSERT_TRUE(PERSON.put()) << rt::errorCode() << " " << rt::fileError();
    EXPECT_EQ(storedLengths(2), "5|2");
}

} // namespace
