#include "person_table.h"
#include "runtime/data/field_access.h"
#include "runtime/data/sql_schema.h"

#include <gtest/gtest.h>

namespace {

TEST(DeclarationTest, FieldsTakeKindCapacityAndOffsetFromTheRecord) {
    const auto& d = personDeclaration();
    EXPECT_EQ(rt::data::validate(d), "");
    const auto& name = d.field("PE:NAME");
    EXPECT_EQ(name.kind, rt::data::FieldKind::CString);
    EXPECT_EQ(name.capacity, 31u);
    EXPECT_EQ(name.offset, offsetof(PersonRecord, NAME));
    EXPECT_EQ(name.column, "name");
    EXPECT_EQ(d.field("born").column, "born_on");
    EXPECT_EQ(d.field("pe:visits").kind, rt::data::FieldKind::UShort);
    EXPECT_EQ(d.field("PE:FLAG").kind, rt::data::FieldKind::Byte);
    EXPECT_EQ(d.field("PE:AMOUNT").kind, rt::data::FieldKind::Decimal);
    EXPECT_EQ(d.keys[PE_KBORN.index].name, "PE:KBORN");
    EXPECT_TRUE(d.keys[PE_KBORN.index].components[0].descending);
    EXPECT_EQ(d.primaryKey()->name, "PE:PRIMARY");
    EXPECT_THROW(d.field("PE:NOSUCH"), std::out_of_range);
}

TEST(DeclarationTest, ArraysCountTheirElements) {
    struct Layout {
        std::int32_t WIDTH[30];
        rt::String<35> NAME[30];
    };
    const auto width = rt::data::field("L:WIDTH", &Layout::WIDTH);
    EXPECT_EQ(width.count, 30);
    EXPECT_EQ(width.capacity, 4u);
    const auto name = rt::data::field("L:NAME", &Layout::NAME);
    EXPECT_EQ(name.offset, offsetof(Layout, NAME));
    EXPECT_EQ(name.size(), 35u * 30u);
}

TEST(FieldAccessTest, TextsArePaddedOrCutAndNumbersConverted) {
    PERSON.clear();
    const auto& d = personDeclaration();
    auto* r = PERSON.recordBytes();
    EXPECT_EQ(PERSON->CODE.view(), std::string(10, ' '));
    rt::data::setFieldText(d.field("CODE"), r, "abcdefghijklm");
    EXPECT_EQ(PERSON->CODE.view(), "abcdefghij");
    rt::data::setFieldText(d.field("NAME"), r, std::string(40, 'x'));
    EXPECT_EQ(PERSON->NAME.view().size(), 30u);
    rt::data::setFieldText(d.field("ID"), r, "-17");
    EXPECT_EQ(PERSON->ID, -17);
    rt::data::setFieldText(d.field("VISITS"), r, "x");
    EXPECT_EQ(PERSON->VISITS, 0);
    rt::data::setFieldText(d.field("AMOUNT"), r, "3.456");
    EXPECT_EQ(rt::data::fieldText(d.field("AMOUNT"), r), "3.46");
    rt::data::setFieldText(d.field("OIB"), r, "12345678903");
    EXPECT_EQ(rt::data::fieldText(d.field("OIB"), r), "12345678903");
    EXPECT_FALSE(rt::data::fieldIsZero(d.field("OIB"), r));
    rt::data::clearRecord(d, r);
    EXPECT_TRUE(rt::data::fieldIsZero(d.field("OIB"), r));
    EXPECT_EQ(PERSON->ID, 0);
}

// A STRING field's text is what it holds without the blanks at its end, however many there
// are; blanks inside it stay. Its view and its copy agree.
TEST(FieldAccessTest, AStringsTextEndsAtItsLastNonBlank) {
    struct Layout {
        rt::String<20> TEXT;
    };
    const auto text = rt::data::field("L:TEXT", &Layout::TEXT);
    for (const std::string held :
         {"", " ", "a", "a b", "abcdefg", "abcdefgh", "abcdefghi", "  leading", "x       y",
          "12345678901234567890", "1234567890123456789 ", "a\t"}) {
        Layout record{};
        record.TEXT = held;
        const auto* bytes = reinterpret_cast<const std::byte*>(&record);
        std::string expected = held;
        while (!expected.empty() && expected.back() == ' ') {
            expected.pop_back();
        }
        EXPECT_EQ(rt::data::storedText(text, bytes), expected) << '"' << held << '"';
        EXPECT_EQ(rt::data::fieldText(text, bytes), expected) << '"' << held << '"';
    }
}

TEST(SchemaTest, CreateTableFollowsTheDeclaration) {
    const std::string sql = rt::data::sqlCreateTable(personDeclaration(), "db.person");
    for (const char* part :
         {"CREATE TABLE `db`.`person` (", "`id` INT(11) NOT NULL DEFAULT 0",
          "`name` VARCHAR(30) NOT NULL DEFAULT ''", "`code` CHAR(10) NOT NULL DEFAULT ''",
          "`amount` DECIMAL(9,2) NOT NULL DEFAULT 0", "`oib` DECIMAL(11,0) NULL DEFAULT NULL",
          "`visits` SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0",
          "`flag` TINYINT(3) UNSIGNED NOT NULL DEFAULT 0", "PRIMARY KEY (`id`)",
          "KEY `KNAME` (`name`)", "UNIQUE KEY `KCODE` (`code`)",
          "KEY `KBORN` (`born_on` DESC,`name`)",
          "DEFAULT CHARSET=cp1250 COLLATE=cp1250_croatian_ci"}) {
        EXPECT_NE(sql.find(part), std::string::npos) << part << "\n" << sql;
    }
}

} // namespace
