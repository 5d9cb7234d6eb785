// A declared field as windows show and read it through a picture.

#include "pattern/field_binding.h"
#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_tables.h"

#include <gtest/gtest.h>

namespace {

class FieldBindingTest : public ::testing::Test {
protected:
    void SetUp() override { rt::data::clearRecord(decl, bytes()); }
    std::byte* bytes() { return reinterpret_cast<std::byte*>(&record); }
    const rt::data::FieldDeclaration& field(const char* name) {
        return decl.fields[*decl.findField(name)];
    }

    const rt::data::TableDeclaration& decl = katpriznanjaDeclaration();
    KatPriznanjaRecord record{};
};

TEST_F(FieldBindingTest, ShowsValuesThroughThePicture) {
    record.ID = 7;
    record.KATDO = 124;
    record.OPIS = "mali";
    struct Case {
        const char* field;
        const char* picture;
        const char* shown;
    };
    const Case cases[] = {
        {"KAT:ID", "@n04", "0007"},  {"KAT:ID", "@n5", "    7"},    {"KAT:ID", "", "7"},
        {"KAT:KATDO", "@n3", "124"}, {"KAT:OPIS", "@s6", "mali  "}, {"KAT:OPIS", "", "mali"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pattern::showField(field(c.field), bytes(), c.picture), c.shown)
            << c.field << " " << c.picture;
    }
}

TEST_F(FieldBindingTest, StoresWhatFitsThePictureAndTheField) {
    struct Case {
        const char* field;
        const char* picture;
        const char* typed;
        bool stored;
        const char* value; // the field as text afterwards
    };
    const Case cases[] = {
        {"KAT:MIN", "@n-14", "-12", true, "-12"},
        {"KAT:MIN", "@n-14", "abc", false, "0"},
        {"KAT:KATOD", "@n3", "70000", false, "0"}, // beyond an unsigned short
        {"KAT:KATOD", "", "65535", true, "65535"},
        {"KAT:KATOD", "", "-1", false, "0"},
        {"KAT:KATOD", "@n3", "1000", false, "0"}, // wider than the picture shows
        {"KAT:KATOD", "@n3", "2,5", false, "0"},
        {"KAT:KATOD", "@n3", "-1", false, "0"},
        {"KAT:OPIS", "@s55", "zlatni znak", true, "zlatni znak"},
        {"KAT:OPIS", "@s55", "  zlatni znak  ", true, "  zlatni znak"},
        {"KAT:SPOL", "", "Z", true, "Z"},
    };
    for (const auto& c : cases) {
        rt::data::clearRecord(decl, bytes());
        auto binding = pattern::fieldBinding(field(c.field), bytes());
        EXPECT_EQ(binding.store(c.typed, c.picture), c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(rt::data::fieldText(field(c.field), bytes()), c.value) << c.field;
    }
}

// A one-line entry stores a name, a place or a code without the blanks typed around it; a
// multi-line text keeps them.
TEST_F(FieldBindingTest, DropsTheBlanksAroundATypedTextWhereTheEntryAsksIt) {
    const struct {
        pattern::TypedBlanks blanks;
        const char* typed;
        const char* value;
    } cases[] = {
        {pattern::TypedBlanks::Dropped, " Horvat", "Horvat"},
        {pattern::TypedBlanks::Dropped, "  Horvat  ", "Horvat"},
        {pattern::TypedBlanks::Dropped, "Novak Horvat", "Novak Horvat"},
        {pattern::TypedBlanks::Dropped, "   ", ""},
        {pattern::TypedBlanks::Kept, "  Horvat", "  Horvat"},
    };
    for (const auto& c : cases) {
        rt::data::clearRecord(decl, bytes());
        auto binding = pattern::fieldBinding(field("KAT:OPIS"), bytes(), c.blanks);
        EXPECT_TRUE(binding.store(c.typed, "@s55")) << c.typed;
        EXPECT_EQ(rt::data::fieldText(field("KAT:OPIS"), bytes()), c.value) << c.typed;
    }
}

} // namespace
