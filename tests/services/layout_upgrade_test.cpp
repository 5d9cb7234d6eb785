// The layout upgrade of local files: conversion from an older layout through a file of its
// own, the dated copy, the version file, and what happens when nothing can be converted.

#include "native_fixtures.h"
#include "procedure_runner.h"
#include "runtime/data/table.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/check_open.h"
#include "services/layouts/layout_upgrade.h"
#include "temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace services_test;
using Rows = std::vector<std::vector<std::string>>;

class LayoutUpgradeTest : public ::testing::Test {
protected:
    // Closes every table the thread left open, so the temporary folder can be removed and the next
    // test starts with nothing open.
    void TearDown() override { rt::data::TableBase::closeAllOnThisThread(); }

    // Makes the temporary folder the current one, so bare names such as "QXRKOR.db" resolve inside
    // it.
    TemporaryCurrentFolder folder;
    ProcedureRunner runner;
};

TEST_F(LayoutUpgradeTest, AnOlderPodcsvIsConvertedWithEveryRecordAndSpolEmpty) {
    // Three records of layout 1, each filling a different set of fields, show that every record
    // survives and that unset fields come out empty or zero.
    writeOlderFile(podcsvDeclaration(), "PODCSV", 1, "PODCSV",
                   {{{"POD:RB", "1"}, {"POD:PREZIME", cp("Čop")}, {"POD:OIB", "69403815878"}},
                    {{"POD:RB", "2"}, {"POD:PREZIME", "Horvat"}, {"POD:DATUM", "80000"}},
                    {{"POD:RB", "3"}, {"POD:IME", cp("Đurđa")}, {"POD:GRESKA", "1"}}});

    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(PODCSV); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;

    EXPECT_EQ(rowsOf(PODCSV, {"POD:RB", "POD:PREZIME", "POD:IME", "POD:OIB", "POD:DATUM",
                              "POD:GRESKA", "POD:SPOL"}),
              (Rows{{"1", cp("Čop"), "", "69403815878", "0", "0", ""},
                    {"2", "Horvat", "", "", "80000", "0", ""},
                    {"3", "", cp("Đurđa"), "", "0", "1", ""}}));
    // The version file now holds layout 3 for PODCSV, the layout the conversion wrote.
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"PODCSV", "PODCSV", 3}}));
    const auto files = folder.files();
    EXPECT_TRUE(hasDatedCopy(files, "PODCSV.db")) << ::testing::PrintToString(files);
    // No staging file under the File_Upg name may be left behind once the conversion finishes.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.find("File_Upg") != f.npos; }),
              0)
        << ::testing::PrintToString(files);
    // The dated copy of the staged rows is its owner's only, whatever the old file's mode.
    for (const auto& name : files) {
        if (name.starts_with("PODCSV.db.")) {
            EXPECT_EQ(std::filesystem::status(name).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << name;
        }
    }
}

// The staged rows of a layout whose "Dao krv" held two characters keep their answers whole in
// the wider field.
TEST_F(LayoutUpgradeTest, APodcsvOfTheLayoutWithATwoCharacterAnswerKeepsItsAnswers) {
    // The version file already says layout 2, so the conversion starts from the layout with the
    // two-character answer field.
    addVersionRow("PODCSV", "PODCSV", 2);
    writeOlderFile(podcsvDeclaration(), "PODCSV", 2, "PODCSV",
                   {{{"POD:RB", "1"}, {"POD:DAOKRV", "DA"}, {"POD:SPOL", "M"}},
                    {{"POD:RB", "2"}, {"POD:DAOKRV", "NE"}, {"POD:PREZIME", "Horvat"}}});

    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(PODCSV); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;

    EXPECT_EQ(rowsOf(PODCSV, {"POD:RB", "POD:DAOKRV", "POD:SPOL", "POD:PREZIME"}),
              (Rows{{"1", "DA", "M", ""}, {"2", "NE", "", "Horvat"}}));
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"PODCSV", "PODCSV", 3}}));
}

// The second run finds the file already current. It must make no new dated copy, change no version
// row and keep the record.
TEST_F(LayoutUpgradeTest, ASecondRunChangesNothing) {
    writeOlderFile(podcsvDeclaration(), "PODCSV", 1, "PODCSV", {{{"POD:RB", "7"}}});
    runner.run([] { LOCUS_UPDATEFILE(PODCSV); });
    const auto filesAfterFirst = folder.files();
    const auto versionsAfterFirst = versionRows();

    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(PODCSV); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(folder.files(), filesAfterFirst);
    EXPECT_EQ(versionRows(), versionsAfterFirst);
    EXPECT_EQ(rowsOf(PODCSV, {"POD:RB"}), (Rows{{"7"}}));
}

TEST_F(LayoutUpgradeTest, KorIsReadFromItsOlderFileOfAnotherName) {
    addVersionRow("KOR", "KOR", 1);
    // The older layout of KOR lives in a file named QXRKOR, so the upgrade reads it from there and
    // writes KOR.
    writeOlderFile(korDeclaration(), "KOR", 1, "QXRKOR",
                   {{{"KOR:NAZIV", cp("Društvo Crvenog križa")},
                     {"KOR:ADRESA", "Ilica 1"},
                     {"KOR:MJESTO", "Zagreb"},
                     {"KOR:OIB", "69403815878"},
                     {"KOR:DODATNINAZIV", "Gradsko"},
                     {"KOR:ID", "4"}}});

    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(KOR); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;

    // Fields that the older layout lacked come out as defaults: "0" for LOZINKA and XPOZICIJAGORE,
    // and empty for DIREKTORIJ.
    EXPECT_EQ(
        rowsOf(KOR, {"KOR:NAZIV", "KOR:ADRESA", "KOR:MJESTO", "KOR:OIB", "KOR:LOZINKA",
                     "KOR:DIREKTORIJ", "KOR:XPOZICIJAGORE"}),
        (Rows{{cp("Društvo Crvenog križa"), "Ilica 1", "Zagreb", "69403815878", "0", "", "0"}}));
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"KOR", "KOR", 2}}));
    const auto files = folder.files();
    EXPECT_FALSE(std::filesystem::exists("QXRKOR.db"));
    // The records of the old file are kept in its dated copy before it is deleted.
    EXPECT_TRUE(hasDatedCopy(files, "QXRKOR.db")) << ::testing::PrintToString(files);
}

// ETIKETE has no file and no older layout, so it is created empty and its version row gets layout
// 1, all without a message.
TEST_F(LayoutUpgradeTest, AMissingFileWithoutOlderLayoutsIsCreatedWithoutAWord) {
    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(ETIKETE); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"ETIKETE", "ETIKETE", 1}}));
    EXPECT_TRUE(ETIKETE.open(0x42)) << rt::errorText();
    EXPECT_EQ(ETIKETE.records(), 0);
}

// With no version file, the older-named file alone is enough to trigger the conversion, and it is
// removed afterwards.
TEST_F(LayoutUpgradeTest, AMissingFileWhoseOlderLayoutHasAnotherNameIsStillConverted) {
    // A fresh folder (no version file yet) beside the organisation's file of the older name.
    writeOlderFile(korDeclaration(), "KOR", 1, "QXRKOR",
                   {{{"KOR:NAZIV", "Gradsko drustvo"}, {"KOR:MJESTO", "Zagreb"}}});

    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(KOR); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;

    EXPECT_EQ(rowsOf(KOR, {"KOR:NAZIV", "KOR:MJESTO"}), (Rows{{"Gradsko drustvo", "Zagreb"}}));
    EXPECT_EQ(versionRows(), (std::vector<VersionRow>{{"KOR", "KOR", 2}}));
    EXPECT_FALSE(std::filesystem::exists("QXRKOR.db"));
}

// Records in the PODCSV layout stored under the ETIKETE name match no known layout of ETIKETE, so
// the upgrade reports it. The message has an empty caption and an exclamation icon.
TEST_F(LayoutUpgradeTest, AFileOfAnUnreadableOlderLayoutIsStillReported) {
    // Not missing: a file is there, but in no layout that the upgrade knows.
    writeOlderFile(podcsvDeclaration(), "PODCSV", 1, "ETIKETE", {{{"POD:RB", "1"}}});
    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(ETIKETE); });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "Konverzija datoteke: ETIKETE|nije moguca.");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].icon, rt::ui::Icon::Exclamation);
}

// A file already in its current layout is opened and closed. The folder listing must stay
// identical, so no version file or copy appears.
TEST_F(LayoutUpgradeTest, AFileInItsCurrentLayoutIsOnlyOpenedAndClosed) {
    writeCurrentFile(ETIKOOR, {{{"ETK:SIFRA", "1"}, {"ETK:OPIS", "A4 3x8"}}});
    const auto filesBefore = folder.files();
    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(ETIKOOR); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(folder.files(), filesBefore); // not even a version file
    EXPECT_EQ(rowsOf(ETIKOOR, {"ETK:OPIS"}), (Rows{{"A4 3x8"}}));
}

// The upgrade must not close a file the caller already had open on this thread.
TEST_F(LayoutUpgradeTest, AFileAlreadyOpenOnTheThreadIsLeftOpen) {
    writeCurrentFile(ETIKOOR, {});
    bool stillOpen = false;
    const auto boxes = runner.run([&] {
        ETIKOOR.open(0x42);
        LOCUS_UPDATEFILE(ETIKOOR);
        stillOpen = ETIKOOR.isOpen();
        ETIKOOR.close();
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(stillOpen);
}

TEST_F(LayoutUpgradeTest, AFailedDatedCopyStopsTheConversionAndKeepsTheOldFile) {
    writeOlderFile(podcsvDeclaration(), "PODCSV", 1, "PODCSV",
                   {{{"POD:RB", "1"}, {"POD:PREZIME", "Horvat"}}});
    // Folders in the way of every dated copy that the conversion could make.
    for (const auto& suffix : comingBackupSuffixes(120)) {
        // A folder at each name a dated copy could take makes the copy fail, which must stop the
        // conversion before the old file is touched.
        std::filesystem::create_directory("PODCSV.db" + suffix);
    }
    const auto boxes = runner.run([] { LOCUS_UPDATEFILE(PODCSV); });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, "Konverzija datoteke: PODCSV|nije moguca.");

    // The old file is as it was, and no converted file is left behind.
    EXPECT_FALSE(PODCSV.open(0x42));
    EXPECT_EQ(rt::errorCode(), 47);
    // Reopens the old file with the declaration built from its layout-1 history; it must still
    // hold its single record.
    const auto* layouts = services::olderLayouts(*services::findLayoutHistory("PODCSV"), 1);
    services::DetachedFile old(services::olderDeclaration(podcsvDeclaration(), *layouts), "PODCSV",
                               {});
    ASSERT_TRUE(old.open(0x42));
    EXPECT_EQ(old.driver().records(), 1);
    old.close();
    for (const auto& file : folder.files()) {
        EXPECT_EQ(file.find("File_Upg"), std::string::npos) << file;
    }
}

} // namespace
