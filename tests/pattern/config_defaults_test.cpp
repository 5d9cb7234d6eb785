// The defaults that the engines take from a window's table: what a configuration leaves out
// is filled in, what it names is kept.

#include "pattern/config_defaults.h"
#include "services/datamodel/datamodel_tables.h"

#include <gtest/gtest.h>

namespace {

using namespace pattern;

TEST(ConfigDefaults, TheTableTextIsTheLabelInLowerCase) {
    BrowseConfig list{.table = &KATPRIZNANJA};
    completeBrowseConfig(list);
    EXPECT_EQ(list.tableText, "katpriznanja");

    FormConfig form{.table = &LOZINKE, .tableText = "korisnici"};
    completeFormConfig(form);
    EXPECT_EQ(form.tableText, "korisnici");
}

TEST(ConfigDefaults, ALocatorSetsTheFirstFieldOfItsKey) {
    BrowseConfig list{
        .table = &LOZINKE,
        .orders = {{.tab = "ID", .key = LOZ_KID.index, .locator = LocatorKind::Step},
                   {.tab = "Korisnik", .key = LOZ_KKORLOZ.index, .locator = LocatorKind::Step},
                   {.tab = "Naziv",
                    .key = LOZ_KKORLOZ.index,
                    .locator = LocatorKind::Entry,
                    .locatorField = "LOZ:LOZINKA"},
                   {.tab = "Bez", .key = LOZ_KID.index}},
    };
    completeBrowseConfig(list);
    EXPECT_EQ(list.orders[0].locatorField, "LOZ:ID");
    EXPECT_EQ(list.orders[1].locatorField, "LOZ:KORIME");
    EXPECT_EQ(list.orders[2].locatorField, "LOZ:LOZINKA");
    EXPECT_EQ(list.orders[3].locatorField, ""); // no locator, no field
}

TEST(ConfigDefaults, AHeaderSortsByItsColumnsFieldOnlyWhenTheListSortsByHeaders) {
    const std::vector<BrowseColumn> columns = {
        {.header = "id", .field = "KAT:ID"},
        {.header = "Opis", .field = "KAT:OPIS", .sortField = "KAT:Opis"},
    };
    BrowseConfig sorting{.table = &KATPRIZNANJA, .columns = columns, .headerSort = true};
    completeBrowseConfig(sorting);
    EXPECT_EQ(sorting.columns[0].sortField, "KAT:ID");
    EXPECT_EQ(sorting.columns[1].sortField, "KAT:Opis");

    BrowseConfig fixed{.table = &KATPRIZNANJA, .columns = columns};
    completeBrowseConfig(fixed);
    EXPECT_EQ(fixed.columns[0].sortField, "");
}

TEST(ConfigDefaults, TheNumberKeyIsTheFirstKeyThatStartsWithTheNumberField) {
    struct Case {
        rt::data::TableBase* table;
        std::string numberField;
        std::optional<std::size_t> given;
        std::size_t expected;
    };
    const Case cases[] = {
        {&KATPRIZNANJA, "KAT:ID", std::nullopt, KAT_KID.index},
        {&ZUPANIJE, "ZUP:SIFRAZUPANIJE", std::nullopt, ZUP_KSIFRAZUPANIJE.index},
        {&ZUPANIJE, "ZUP:SIFRAZUPANIJE", ZUP_KNAZIV.index, ZUP_KNAZIV.index},
        {&KATPRIZNANJA, "", std::nullopt, 0}, // no reserved number
    };
    for (const auto& c : cases) {
        FormConfig form{.table = c.table, .numberField = c.numberField, .numberKey = c.given};
        completeFormConfig(form);
        ASSERT_TRUE(form.numberKey.has_value()) << c.numberField;
        EXPECT_EQ(*form.numberKey, c.expected) << c.numberField;
    }
    FormConfig noKey{.table = &KATPRIZNANJA, .numberField = "KAT:OPIS"};
    EXPECT_THROW(completeFormConfig(noKey), std::out_of_range);
}

TEST(ConfigDefaults, ANumberIsAddedOnSaveWhereAUniqueKeyHoldsOtherFields) {
    struct Case {
        rt::data::TableBase* table;
        std::string numberField;
        Reservation given;
        Reservation expected;
    };
    const Case cases[] = {
        // Sex and number of donations, drive dates and site: a blank reserved row could clash.
        {&KATPRIZNANJA, "KAT:ID", Reservation::AtOpen, Reservation::NumberOnSave},
        {&AKCIJE, "AKC:ID", Reservation::AtOpen, Reservation::NumberOnSave},
        {&EVIDENCIJAPRIZNANJA, "EV:ID", Reservation::AtOpen, Reservation::NumberOnSave},
        // The only unique key is the number's: the row is reserved at the opening.
        {&ZUPANIJE, "ZUP:SIFRAZUPANIJE", Reservation::AtOpen, Reservation::AtOpen},
        {&OPCINE, "OPC:SIFRAOPCINE", Reservation::AtOpen, Reservation::AtOpen},
        // A form's own choice stays.
        {&UCENJESPOLA, "UCS:IDP", Reservation::OnSave, Reservation::OnSave},
    };
    for (const auto& c : cases) {
        FormConfig form{.table = c.table, .numberField = c.numberField, .reservation = c.given};
        completeFormConfig(form);
        EXPECT_EQ(form.reservation, c.expected) << c.numberField;
    }
}

TEST(ConfigDefaults, IntegrityProceduresNotGivenAreTheTablesOwn) {
    int ownUpdates = 0;
    FormConfig form{.table = &KATPRIZNANJA, .integrity = {.update = [&](std::uint8_t) {
                                                ++ownUpdates;
                                                return 0;
                                            }}};
    completeFormConfig(form);
    EXPECT_TRUE(form.integrity.snapshot);
    EXPECT_TRUE(form.integrity.remove);
    ASSERT_TRUE(form.integrity.update);
    EXPECT_EQ(form.integrity.update(1), 0);
    EXPECT_EQ(ownUpdates, 1);
}

} // namespace
