#include "runtime/data/field_access.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/datamodel/schema_script.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

TEST(DatamodelTablesTest, EveryDeclarationIsConsistent) {
    ASSERT_EQ(databaseTables().size(), 18u);
    for (const auto* t : databaseTables()) {
        EXPECT_EQ(rt::data::validate(*t), "") << t->label;
    }
}

TEST(DatamodelTablesTest, KeyConstantsNameTheirKeys) {
    EXPECT_EQ(davateljiDeclaration().keys[DA_KOIB.index].name, "DA:KOIB");
    EXPECT_EQ(davateljiDeclaration().keys[DA_KPREZIMEIMEDATUMRMJESTOADRESA.index].name,
              "DA:KPREZIMEIMEDATUMRMJESTOADRESA");
    EXPECT_EQ(davateljiDeclaration().keys[DA_KSPOLAKTIVANIDBROJ.index].name,
              "DA:KSPOLAKTIVANIDBROJ");
    EXPECT_EQ(evidencijaDeclaration().keys[EVI_KKONTROLA.index].name, "EVI:KKONTROLA");
    EXPECT_EQ(evidencijaDeclaration().keys[EVI_KDATUMDAVATELJ.index].name, "EVI:KDATUMDAVATELJ");
    EXPECT_EQ(akcijeDeclaration().keys[AKC_KDATUM.index].name, "AKC:KDATUM");
    EXPECT_TRUE(akcijeDeclaration().keys[AKC_KDATUM.index].components[0].descending);
    EXPECT_EQ(lozinkeDeclaration().keys[LOZ_KKORLOZ.index].name, "LOZ:KKORLOZ");
    EXPECT_EQ(zahvalniceDeclaration().keys[ZAH_KIDKATEGORIJEPREZIMEIME.index].name,
              "ZAH:KIDKATEGORIJEPREZIMEIME");
}

TEST(DatamodelTablesTest, FieldsKeepTheDeclaredKindsWidthsAndColumns) {
    struct Case {
        const rt::data::TableDeclaration& table;
        const char* field;
        rt::data::FieldKind kind;
        unsigned capacity;
        const char* column;
    };
    using K = rt::data::FieldKind;
    for (const Case& c : std::vector<Case>{
             {davateljiDeclaration(), "DA:PREZIME", K::CString, 51, "prezime"},
             {davateljiDeclaration(), "DA:EMAIL", K::String, 255, "email"},
             {davateljiDeclaration(), "DA:ID_ORGANIZACIJE", K::Long, 4, "id_organizacije"},
             {davateljiDeclaration(), "DA:NESALJIDOPISNICU", K::Byte, 1, "nesaljidopisnicu"},
             {evidencijaDeclaration(), "EVI:BRDAVANJA", K::UShort, 2, "brdavanja"},
             {akcijeDeclaration(), "AKC:OPIS_DAVALISTA", K::CString, 101, "opis_davalista"},
             {davalistaDeclaration(), "DAV:ID_VELTA", K::Long, 4, "id_velta"},
             {dopisniceDeclaration(), "DOP:IDORGANIZACIJE", K::ULong, 4, "idorganizacije"},
             {qxreportDeclaration(), "REP:A23", K::CString, 256, "a23"},
             {qxreportDeclaration(), "REP:A24", K::String, 255, "a24"},
             {qxselectDeclaration(), "QXS:P41", K::String, 150, "p41"},
         }) {
        const auto& f = c.table.field(c.field);
        EXPECT_EQ(f.kind, c.kind) << c.field;
        EXPECT_EQ(f.capacity, c.capacity) << c.field;
        EXPECT_EQ(f.column, c.column) << c.field;
    }
    EXPECT_EQ(davateljiDeclaration().field("DA:OIB").digits, 11);
    EXPECT_TRUE(davateljiDeclaration().field("DA:OIB").nullWhenZero);
    EXPECT_EQ(davateljiDeclaration().fields.size(), 26u);
    EXPECT_EQ(evidencijaDeclaration().fields.size(), 23u);
    EXPECT_EQ(dopisniceDeclaration().fields[5].name, "DOP:DATUM1");
    EXPECT_EQ(dopisniceDeclaration().fields[6].name, "DOP:VRIJEME1");
}

TEST(DatamodelTablesTest, OtvoritabeleBindsOwnerAndNameWithoutBlanks) {
    K_ODBC = "  vomar,ivo,tajna,database=baza  ";
    K_BAZA = "  baza ";
    OTVORITABELE();
    EXPECT_EQ(K_DAVATELJI.clipped(), "vomar,ivo,tajna,database=baza");
    EXPECT_EQ(N_DAVATELJI.clipped(), "baza.davatelji");
    EXPECT_EQ(N_POZIV_AKCIJA.clipped(), "baza.poziv_akcija");
    EXPECT_EQ(davateljiDeclaration().name(), "baza.davatelji");
    EXPECT_EQ(zupanijeDeclaration().owner(), "vomar,ivo,tajna,database=baza");

    // Longer texts are cut to 222 characters.
    K_ODBC = "vomar,ivo," + std::string(250, 'p');
    K_BAZA = std::string(230, 'b');
    OTVORITABELE();
    EXPECT_EQ(K_AKCIJE.view().size(), 222u);
    EXPECT_EQ(K_AKCIJE.view(), K_ODBC.view().substr(0, 222));
    EXPECT_EQ(N_AKCIJE.view(), std::string(222, 'b'));
}

TEST(DatamodelTablesTest, TheCommittedSchemaScriptIsTheGeneratedOne) {
    std::ifstream in(VOMAR_SOURCE_DIR "/sql/OsnovnaBaza.sql", std::ios::binary);
    ASSERT_TRUE(in) << "sql/OsnovnaBaza.sql is missing";
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), osnovnaBazaScript())
        << "regenerate it: build vomar_schema_script and run it with sql/OsnovnaBaza.sql";
}

TEST(DatamodelTablesTest, ThreadsHaveTheirOwnRecordBuffersAndCounters) {
    DAVATELJI.clear();
    DAVATELJI->ID = 5;
    DAVATELJI.used() = 2;
    int otherId = -1;
    int otherUsed = -1;
    std::thread t([&] {
        otherId = DAVATELJI->ID;
        otherUsed = DAVATELJI.used();
    });
    t.join();
    EXPECT_EQ(otherId, 0);
    EXPECT_EQ(otherUsed, 0);
    EXPECT_EQ(DAVATELJI->ID, 5);
    DAVATELJI.used() = 0;
}

} // namespace
