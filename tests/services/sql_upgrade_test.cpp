// The layout upgrade of SQL tables: a table of an older layout gains the columns that it lacks,
// keeps its rows, and the version file records the current version; a second run changes
// nothing.

#include "database_fixture.h"
#include "native_fixtures.h"
#include "runtime/core/croatian_case.h"
#include "runtime/data/sql_schema.h"
#include "services/layouts/check_open.h"
#include "services/layouts/layout_upgrade.h"
#include "services/layouts/older_layouts.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace services_test;

struct OlderTableCase {
    const char* label;
    rt::data::TableBase* table;
    int version;
    const char* rowsSql; // inserts rows using the older layout's columns
    int rowCount;
};

class SqlUpgradeTest : public DatabaseTest, public ::testing::WithParamInterface<OlderTableCase> {
protected:
    std::vector<std::string> columnsOf(const std::string& table) {
        std::vector<std::string> names;
        for (const auto& row : rows("select column_name from information_schema.columns where "
                                    "table_schema = database() and table_name = '" +
                                        table + "' order by column_name",
                                    1)) {
            names.push_back(row[0]);
        }
        return names;
    }

    std::vector<std::string> declaredColumns(const rt::data::TableDeclaration& declaration) {
        std::vector<std::string> names;
        for (const auto& field : declaration.fields) {
            if (field.count == 1) {
                names.push_back(field.column);
            }
        }
        return names;
    }
};

TEST_P(SqlUpgradeTest, AddsTheMissingColumnsAndKeepsTheRows) {
    const OlderTableCase& c = GetParam();
    const auto& current = c.table->declaration();
    const std::string tableName = current.sqlTableName();
    const auto* layouts = services::olderLayouts(*services::layoutHistoryOf(c.label), c.version);
    ASSERT_NE(layouts, nullptr);
    const auto older = services::olderDeclaration(current, *layouts);
    sql("drop table " + tableName);
    sql(rt::data::sqlCreateTable(older, tableName));
    sql(c.rowsSql);
    const auto columnsBefore = columnsOf(tableName);

    std::int64_t count = -1;
    const auto boxes = runner.run([&] {
        LOCUS_UPDATEFILE(*c.table);
        CHECKOPEN(*c.table, 1);
        count = c.table->records();
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(count, c.rowCount);

    // Every declared column is there, and no column of the older table is gone.
    const auto columnsAfter = columnsOf(tableName);
    for (const auto& column : declaredColumns(current)) {
        EXPECT_NE(std::find(columnsAfter.begin(), columnsAfter.end(), column), columnsAfter.end())
            << column;
    }
    for (const auto& column : columnsBefore) {
        EXPECT_NE(std::find(columnsAfter.begin(), columnsAfter.end(), column), columnsAfter.end())
            << column;
    }
    const std::string fileName = rt::upper(db->name() + "." + tableName);
    const int currentVersion = services::layoutHistoryOf(c.label)->currentVersion;
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{c.label, fileName, currentVersion}}));

    // A second run finds the table in its current layout and changes nothing.
    const auto secondBoxes = runner.run([&] { LOCUS_UPDATEFILE(*c.table); });
    EXPECT_TRUE(secondBoxes.empty());
    EXPECT_EQ(columnsOf(tableName), columnsAfter);
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{c.label, fileName, currentVersion}}));
    rt::data::TableBase::closeAllOnThisThread();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SqlUpgradeTest,
    ::testing::Values(
        OlderTableCase{"AKCIJE", &AKCIJE, 3,
                       "insert into akcije (id, opis, datum) values (1, 'Akcija A', 80000), "
                       "(2, 'Akcija B', 80007)",
                       2},
        OlderTableCase{"DAVATELJI", &DAVATELJI, 1,
                       "insert into davatelji (id, prezime, ime) values (1, 'Horvat', 'Ana')", 1},
        OlderTableCase{"EVIDENCIJA", &EVIDENCIJA, 2,
                       "insert into evidencija (id, id_davatelja, datum) values (1, 1, 80000)", 1},
        OlderTableCase{"EVIDENCIJAPRIZNANJA", &EVIDENCIJAPRIZNANJA, 1,
                       "insert into evidencijapriznanja (id, id_davatelja, kategorija) values "
                       "(1, 1, 2)",
                       1},
        OlderTableCase{"KATPRIZNANJA", &KATPRIZNANJA, 3,
                       "insert into katpriznanja (id, opis, spol, min) values (1, 'Bronca', 'M', "
                       "10)",
                       1},
        OlderTableCase{"ORGANIZACIJE", &ORGANIZACIJE, 1,
                       "insert into organizacije (id, naziv) values (1, 'Tvornica')", 1},
        OlderTableCase{"DOPISNICE", &DOPISNICE, 1,
                       "insert into dopisnice (idp, prezimeime) values (1, 'Horvat Ana')", 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SqlUpgradeTest, AMissingTableIsCreatedByTheUpgrade) {
    sql("drop table zupanije");
    bool open = false;
    const auto boxes = runner.run([&] {
        CHECKOPEN(ZUPANIJE, 0);
        open = ZUPANIJE.isOpen();
    });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_TRUE(open);
    EXPECT_EQ(value("select count(*) from zupanije"), "0");
}

} // namespace
