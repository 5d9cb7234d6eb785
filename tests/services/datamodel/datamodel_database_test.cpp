/*
 * Checks the database that the base schema script makes against the table declarations, and how
 * tables bound to it behave. Each test gets a fresh TestDatabase with the script loaded, every
 * table bound and QXSELECT open. Queries on the information schema are read back through QXSELECT
 * as texts, column by column. They are compared with each declaration's fields and keys. Other
 * tests add rows through the bound tables and check what the server refuses, stores as NULL or
 * returns by position.
 */
#include "runtime/core/error.h"
#include "runtime/data/field_access.h"
#include "runtime/data/sql_schema.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"
#include "tests/support/base_schema_database.h"
#include "tests/support/cp.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

std::string lower(std::string s) {
    for (auto& c : s) {
        // The unsigned char cast keeps tolower's argument in range for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// A fresh database made by the base script, with every table bound to it.
class DatamodelDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available()) {
            GTEST_SKIP() << "no database server in the environment (run through scripts/test)";
        }
        db_ = std::make_unique<TestDatabase>();
        const std::string failed = loadBaseSchemaAndBindTables(*db_);
        ASSERT_TRUE(failed.empty()) << failed;
        // rows() sends statements through QXSELECT without opening it, so it must be open here.
        ASSERT_TRUE(QXSELECT.open()) << rt::fileError();
    }

    void TearDown() override {
        rt::data::TableBase::closeAllOnThisThread();
        db_.reset();
    }

    // Rows of a statement read through QXSELECT, each as its first `columns` texts.
    std::vector<std::vector<std::string>> rows(const std::string& sql, int columns) {
        std::vector<std::vector<std::string>> out;
        EXPECT_TRUE(QXSELECT.sql(sql)) << sql << ": " << rt::fileError();
        const auto& d = qxselectDeclaration();
        while (QXSELECT.next()) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i) {
                // Cell i is read as QXSELECT's declared field i, so `columns` may not exceed the
                // number of its declared fields.
                row.push_back(rt::data::fieldText(d.fields[static_cast<std::size_t>(i)],
                                                  QXSELECT.recordBytes()));
            }
            out.push_back(row);
        }
        return out;
    }

    std::unique_ptr<TestDatabase> db_;
};

TEST_F(DatamodelDatabaseTest, TheSchemaScriptCreatesEveryDeclaredColumn) {
    for (const auto* t : databaseTables()) {
        const auto columns =
            rows("select column_name, column_type, is_nullable, ifnull(column_default, 'NULL'), "
                 "extra from information_schema.columns where table_schema = database() and "
                 "table_name = '" +
                     t->sqlTableName() + "' order by ordinal_position",
                 5);
        std::vector<std::string> expectedNames;
        for (const auto& f : t->fields) {
            expectedNames.push_back(f.column);
        }
        // DAVATELJI has the columns idp and xsta after its declared fields. The loop below checks
        // only declared fields, so these two count only in the size check.
        if (t->label == "DAVATELJI") {
            expectedNames.push_back("idp");
            expectedNames.push_back("xsta");
        }
        ASSERT_EQ(columns.size(), expectedNames.size()) << t->label;
        for (std::size_t i = 0; i < t->fields.size(); ++i) {
            const auto& f = t->fields[i];
            const auto& c = columns[i];
            EXPECT_EQ(c[0], expectedNames[i]) << t->label;
            EXPECT_EQ(c[1], lower(rt::data::sqlColumnType(f))) << f.name;
            // An auto-increment field is checked only for its extra. A null-when-zero field must
            // be nullable. Every other field must be NOT NULL with default '' for text and 0
            // otherwise.
            if (f.autoIncrement) {
                EXPECT_EQ(c[4], "auto_increment") << f.name;
            } else if (f.nullWhenZero) {
                EXPECT_EQ(c[2], "YES") << f.name;
            } else {
                EXPECT_EQ(c[2], "NO") << f.name;
                EXPECT_EQ(c[3], rt::data::isText(f.kind) ? "''" : "0") << f.name;
            }
        }
    }
}

TEST_F(DatamodelDatabaseTest, TheSchemaScriptCreatesEveryDeclaredKey) {
    for (const auto* t : databaseTables()) {
        // Grouping gives one row per index, with its columns joined in key order: a key on fields
        // a then b reads "a,b".
        const auto indexes = rows("select index_name, non_unique, group_concat(column_name "
                                  "order by seq_in_index) from information_schema.statistics "
                                  "where table_schema = database() and table_name = '" +
                                      t->sqlTableName() + "' group by index_name, non_unique",
                                  3);
        std::map<std::string, std::pair<std::string, std::string>> found;
        for (const auto& i : indexes) {
            found[lower(i[0])] = {i[1], i[2]};
        }
        // Every index on the server must be a declared key, and every declared key an index.
        EXPECT_EQ(found.size(), t->keys.size()) << t->label;
        bool primarySeen = false;
        for (const auto& k : t->keys) {
            // Only the first key marked primary is named "primary" on the server. For keys P and Q
            // both marked primary, P is found as "primary" and Q by its lowercased bare name.
            const bool asPrimary = k.primary && !primarySeen;
            primarySeen = primarySeen || k.primary;
            const std::string name = asPrimary ? "primary" : lower(std::string(k.bareName()));
            std::string columns;
            for (const auto& c : k.components) {
                columns += (columns.empty() ? "" : ",") + t->fields[c.field].column;
            }
            ASSERT_TRUE(found.count(name)) << k.name;
            // The server reports non_unique, so a unique key must read "0" and any other key "1".
            EXPECT_EQ(found[name].first, k.unique ? "0" : "1") << k.name;
            EXPECT_EQ(found[name].second, columns) << k.name;
        }
    }
}

TEST_F(DatamodelDatabaseTest, EveryTableOpensThroughItsBinding) {
    std::vector<rt::data::TableBase*> all = {
        &AKCIJE,       &QXREPORT,     &QXSELECT,   &DAVALISTA,
        &DAVATELJI,    &DOPISNICE,    &EVIDENCIJA, &EVIDENCIJAPRIZNANJA,
        &KATPRIZNANJA, &LOZINKE,      &NASELJA,    &ORGANIZACIJE,
        &OPCINE,       &POZIV_AKCIJA, &PRAZNICI,   &UCENJESPOLA,
        &ZAHVALNICE,   &ZUPANIJE};
    for (auto* t : all) {
        if (!t->isOpen()) {
            EXPECT_TRUE(t->open()) << t->label() << ": " << rt::fileError();
        }
        // The open name is the database's name, a dot and the lowercased label: a database t1 and
        // DAVATELJI give "t1.davatelji".
        EXPECT_EQ(t->openName(), db_->name() + "." + lower(t->label()));
        // The script makes every table empty.
        EXPECT_EQ(t->records(), 0) << t->label();
    }
}

TEST_F(DatamodelDatabaseTest, ASecondDonationOfADonorOnTheSameDriveAndDateIsRefused) {
    ASSERT_TRUE(EVIDENCIJA.open());
    // Both rows have donor 7, drive 3 and date 80000 but different ids. Only the first add
    // succeeds.
    for (int id : {1, 2}) {
        EVIDENCIJA.clear();
        EVIDENCIJA->ID = id;
        EVIDENCIJA->ID_DAVATELJA = 7;
        EVIDENCIJA->ID_AKCIJE = 3;
        EVIDENCIJA->DATUM = 80000;
        const bool added = EVIDENCIJA.add();
        EXPECT_EQ(added, id == 1);
    }
    // The error code left by the refused second add names a duplicate key.
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
}

TEST_F(DatamodelDatabaseTest, UserNamesDifferingOnlyInCaseCannotShareAPassword) {
    ASSERT_TRUE(LOZINKE.open());
    struct Case {
        std::uint32_t id;
        const char* name;
        const char* password;
        bool added;
    };
    // "IVO" with Ivo's password is refused, while "ivo" with another password is added. The
    // refusal rests on the name ignoring case together with the password.
    for (const Case& c : {Case{1, "Ivo", "tajna", true}, Case{2, "IVO", "tajna", false},
                          Case{3, "ivo", "druga", true}}) {
        LOZINKE.clear();
        LOZINKE->ID = c.id;
        LOZINKE->KORIME = c.name;
        LOZINKE->LOZINKA = c.password;
        EXPECT_EQ(LOZINKE.add(), c.added) << c.name << " " << c.password;
    }
}

TEST_F(DatamodelDatabaseTest, DonorsWithoutOibAreStoredAsNullAndReadAsZero) {
    ASSERT_TRUE(DAVATELJI.open());
    for (int id : {1, 2, 3}) {
        DAVATELJI.clear();
        DAVATELJI->ID = id;
        DAVATELJI->PREZIME = cp("Horvat");
        DAVATELJI->IME = "Ivan" + std::to_string(id);
        // Donors 1 and 2 get OIB 0 and donor 3 a real number.
        DAVATELJI->OIB = rt::Decimal(id == 3 ? 69435151530 : 0);
        ASSERT_TRUE(DAVATELJI.add()) << id << ": " << rt::fileError();
    }
    const auto nulls = rows("select count(*) from davatelji where oib is null", 1);
    ASSERT_EQ(nulls.size(), 1u);
    // Both zero OIBs were written as NULL, so the count reads "2".
    EXPECT_EQ(nulls[0][0], "2");
    DAVATELJI.clear();
    DAVATELJI->ID = 2;
    ASSERT_TRUE(DAVATELJI.get(DA_PRIMARY));
    // A NULL OIB reads back as zero.
    EXPECT_TRUE(DAVATELJI->OIB.isZero());
    DAVATELJI.clear();
    DAVATELJI->OIB = rt::Decimal(69435151530);
    // The OIB key still finds the donor whose number was stored.
    ASSERT_TRUE(DAVATELJI.get(DA_KOIB));
    EXPECT_EQ(DAVATELJI->ID, 3);
}

TEST_F(DatamodelDatabaseTest, QxreportAndQxselectReadStatementRowsByPosition) {
    ASSERT_TRUE(QXREPORT.open());
    std::string select = "select ";
    // The first row has thirty columns holding the texts "1" to "30".
    for (int i = 1; i <= 30; ++i) {
        select += (i == 1 ? "'" : ",'") + std::to_string(i) + "'";
    }
    select += " union all select NULL,'','b'";
    // Both selects of a union need the same column count, so the second row is padded with 27
    // empty texts up to 30.
    for (int i = 4; i <= 30; ++i) {
        select += ",''";
    }
    ASSERT_TRUE(QXREPORT.sql(select)) << rt::fileError();
    ASSERT_TRUE(QXREPORT.next());
    EXPECT_EQ(QXREPORT->A1.view(), "1");
    EXPECT_EQ(QXREPORT->A23.view(), "23");
    EXPECT_EQ(QXREPORT->A24.clipped(), "24");
    EXPECT_EQ(QXREPORT->A30.clipped(), "30");
    ASSERT_TRUE(QXREPORT.next());
    EXPECT_EQ(QXREPORT->A1.view(), ""); // NULL reads as the empty text
    EXPECT_EQ(QXREPORT->A3.view(), "b");
    EXPECT_FALSE(QXREPORT.next());

    // cp gives the text in the tables' own encoding. Reading it back unchanged shows letters
    // outside ASCII survive the round trip through the server.
    const std::string text = cp("Čćžšđ ČĆŽŠĐ");
    ASSERT_TRUE(QXSELECT.sql("select count(*), " + std::string("'") + text + "'"));
    ASSERT_TRUE(QXSELECT.next());
    EXPECT_EQ(QXSELECT->P1.clipped(), "1");
    EXPECT_EQ(QXSELECT->P2.clipped(), text);
    // Sending statements through the holders leaves their own tables empty.
    EXPECT_EQ(QXSELECT.records(), 0);
    EXPECT_EQ(QXREPORT.records(), 0);
}

} // namespace
