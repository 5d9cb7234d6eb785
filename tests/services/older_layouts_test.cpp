// The older layouts as data: which label a name belongs to, and the declarations of older
// layouts made from the current ones.

#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/older_layouts.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using services::findLayoutHistory;
using services::olderDeclaration;
using services::olderLayouts;

// One lookup case: a name and the label findLayoutHistory should return for it.
struct NameCase {
    std::string name;
    const char* label; // "" when none
};

class LayoutLabelTest : public ::testing::TestWithParam<NameCase> {
protected:
    // The name variables are set once, before any case, because findLayoutHistory matches names
    // against their values, such as VOMAR.AKCIJE against Vomar.akcije.
    static void SetUpTestSuite() {
        N_AKCIJE = "Vomar.akcije";
        N_EVIDENCIJA = "vomar.evidencija";
        N_EVIDENCIJAPRIZNANJA = "vomar.evidencijapriznanja";
        GLO_INPORT = "/home/ured/Uvoz.csv";
        GLO_SETUP = "setup_vm.inc";
    }
};

TEST_P(LayoutLabelTest, IsFoundByName) {
    const auto* history = findLayoutHistory(GetParam().name);
    // A name that finds no history counts as the empty label.
    EXPECT_EQ(history ? std::string(history->label) : std::string(), GetParam().label);
}

// Matching ignores case and trailing blanks but not leading blanks or another prefix. Bare labels,
// eight-character forms such as EVIDENCI and KORDINAT, and the upper-cased values of GLO_INPORT
// and GLO_SETUP all find their label, while the empty name finds none.
INSTANTIATE_TEST_SUITE_P(
    Names, LayoutLabelTest,
    ::testing::Values(NameCase{"VOMAR.AKCIJE", "AKCIJE"}, NameCase{"vomar.akcije  ", "AKCIJE"},
                      NameCase{"AKCIJE", "AKCIJE"}, NameCase{"PODCSV", "PODCSV"},
                      NameCase{"EVIDENCI", "EVIDENCIJA"},
                      NameCase{"VOMAR.EVIDENCIJAPRIZNANJA", "EVIDENCIJAPRIZNANJA"},
                      NameCase{"MENI.INC", "MENI"}, NameCase{"meni", "MENI"},
                      NameCase{"KORDINAT", "KORDINATEDOPISNICA"},
                      NameCase{"/HOME/URED/UVOZ.CSV", "INPORTCSV"},
                      NameCase{"SETUP_VM.INC", "SETUP"}, NameCase{" AKCIJE", ""},
                      NameCase{"DRUGA.AKCIJE", ""}, NameCase{"", ""}));

TEST(LayoutLabelNamesTest, MatchingLeavesTheNameVariablesAsTheyAre) {
    N_NASELJA = "Vomar.naselja";
    ASSERT_NE(findLayoutHistory("VOMAR.NASELJA"), nullptr);
    // The lookup compares without changing the variable, which keeps its mixed case.
    EXPECT_EQ(N_NASELJA.clipped(), "Vomar.naselja");
}

TEST(OlderLayoutsTest, VersionsMapToTheirLayouts) {
    const auto* akcije = findLayoutHistory("AKCIJE");
    ASSERT_NE(akcije, nullptr);
    EXPECT_EQ(akcije->currentVersion, 6);
    // Version 2 of AKCIJE lists DODATUMA as left empty, version 5 lists nothing, and the current
    // version 6 has no older layout.
    EXPECT_EQ(olderLayouts(*akcije, 2)->leftEmpty, std::vector<std::string_view>{"DODATUMA"});
    EXPECT_TRUE(olderLayouts(*akcije, 5)->leftEmpty.empty());
    EXPECT_EQ(olderLayouts(*akcije, 6), nullptr);

    const auto* kat = findLayoutHistory("KATPRIZN");
    ASSERT_NE(kat, nullptr);
    // KATPRIZN version 1 is kept in a native file named katpriznanja and version 3 in an SQL
    // table, while ETIKETE has no older layouts at all.
    EXPECT_EQ(olderLayouts(*kat, 1)->store, services::OlderStore::NativeFile);
    EXPECT_EQ(olderLayouts(*kat, 1)->nativeName, "katpriznanja");
    EXPECT_EQ(olderLayouts(*kat, 3)->store, services::OlderStore::SqlTable);
    EXPECT_TRUE(findLayoutHistory("ETIKETE")->older.empty());
}

TEST(OlderLayoutsTest, PodcsvVersionOneLacksSpolAndKeepsItsKeys) {
    const auto& current = podcsvDeclaration();
    const auto older = olderDeclaration(current, *olderLayouts(*findLayoutHistory("PODCSV"), 1));
    // Version 1 has exactly one field fewer, the missing one being POD:SPOL, and as many keys;
    // validate answers empty text for it.
    EXPECT_EQ(older.fields.size(), current.fields.size() - 1);
    EXPECT_FALSE(older.findField("POD:SPOL").has_value());
    EXPECT_EQ(older.keys.size(), current.keys.size());
    EXPECT_EQ(rt::data::validate(older), "");
    EXPECT_EQ(older.driver, rt::data::DriverKind::Native);
}

// Versions 1 and 2 held "Dao krv" in two characters, in the place it has now.
TEST(OlderLayoutsTest, PodcsvVersionsOneAndTwoHoldTheAnswerInTwoCharactersInItsPlace) {
    const auto& current = podcsvDeclaration();
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        const auto older =
            olderDeclaration(current, *olderLayouts(*findLayoutHistory("PODCSV"), version));
        const auto answer = older.findField("POD:DAOKRV");
        ASSERT_TRUE(answer.has_value());
        // In both versions, POD:DAOKRV keeps its index but holds 2 characters instead of the
        // current 30.
        EXPECT_EQ(older.fields[*answer].capacity, 2U);
        EXPECT_EQ(*answer, *current.findField("POD:DAOKRV"));
        EXPECT_EQ(current.fields[*current.findField("POD:DAOKRV")].capacity, 30U);
        EXPECT_EQ(rt::data::validate(older), "");
    }
    EXPECT_EQ(findLayoutHistory("PODCSV")->currentVersion, 3);
}

TEST(OlderLayoutsTest, KorVersionOneHasItsDroppedFieldsAndNoKeyOnLozinka) {
    const auto& current = korDeclaration();
    const auto older = olderDeclaration(current, *olderLayouts(*findLayoutHistory("KOR"), 1));
    for (const char* gone : {"KOR:LOZINKA", "KOR:MB", "KOR:XPOZICIJAGORE", "KOR:GODINA"}) {
        EXPECT_FALSE(older.findField(gone).has_value()) << gone;
    }
    for (const char* kept : {"KOR:NAZIV", "KOR:ADRESA", "KOR:MJESTO", "KOR:OIB", "KOR:ID",
                             "KOR:DODATNINAZIV", "KOR:VRI"}) {
        EXPECT_TRUE(older.findField(kept).has_value()) << kept;
    }
    // Version 1 has no key on KOR:KSIFRA but keeps the one on KOR:KNAZIV, and its declaration has
    // no blobs.
    EXPECT_FALSE(older.findKey("KOR:KSIFRA").has_value());
    EXPECT_TRUE(older.findKey("KOR:KNAZIV").has_value());
    EXPECT_TRUE(older.blobs.empty());
    EXPECT_EQ(rt::data::validate(older), "");
}

TEST(OlderLayoutsTest, SqlLayoutsKeepTheCurrentDriver) {
    const auto& current = akcijeDeclaration();
    const auto older = olderDeclaration(current, *olderLayouts(*findLayoutHistory("AKCIJE"), 1));
    // AKCIJE's older declaration keeps the current ODBC driver, unlike PODCSV, whose version 1 is
    // native.
    EXPECT_EQ(older.driver, rt::data::DriverKind::Odbc);
    EXPECT_FALSE(older.findField("AKC:DODATUMA").has_value());
    EXPECT_EQ(rt::data::validate(older), "");
}

} // namespace
