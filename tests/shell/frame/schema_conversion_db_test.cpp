#include "shell/schema_conversion.h"
#include "shell_database.h"

#include <algorithm>

namespace {

class SchemaConversionDbTest : public ShellDatabaseTest {
protected:
    std::vector<std::string> columns(const std::string& table) {
        return column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                      "DATABASE() AND TABLE_NAME = '" +
                      table + "' ORDER BY ORDINAL_POSITION");
    }
};

TEST_F(SchemaConversionDbTest, CurrentSchemaIsLeftAsItIs) {
    const auto donations = columns("evidencija");
    const auto holidays = columns("praznici");
    const auto postcards = columns("dopisnice");
    shell::convertSchema();
    EXPECT_EQ(columns("evidencija"), donations);
    EXPECT_EQ(columns("praznici"), holidays);
    EXPECT_EQ(columns("dopisnice"), postcards);
}

TEST_F(SchemaConversionDbTest, OlderSchemaGetsTheNewColumnsTableAndIndex) {
    ASSERT_TRUE(db_->execute("ALTER TABLE evidencija DROP COLUMN brdavanja"));
    ASSERT_TRUE(db_->execute("DROP TABLE praznici"));
    ASSERT_TRUE(db_->execute("ALTER TABLE dopisnice DROP COLUMN napomena"));
    shell::convertSchema();
    const auto donations = columns("evidencija");
    ASSERT_FALSE(donations.empty());
    EXPECT_EQ(donations.back(), "brdavanja");
    EXPECT_EQ(columns("praznici"), (std::vector<std::string>{"idp", "godina", "datum", "naziv"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                     "DATABASE() AND TABLE_NAME = 'praznici' AND INDEX_NAME = 'kgodinadarum'"),
              std::vector<std::string>{"2"});
    const auto postcards = columns("dopisnice");
    EXPECT_NE(std::find(postcards.begin(), postcards.end(), "napomena"), postcards.end());
}

} // namespace
