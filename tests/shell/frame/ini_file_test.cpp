#include "shell/services/ini_file.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFileTest, ReadsKeysOfTheirSectionOnlyWithoutRegardToCase) {
    const TemporaryFolder folder;
    folder.write("a.ini", "[OTHER]\r\nK:Baza=druga\r\n[MYSQL]\r\n; K:Baza=komentar\r\n"
                          "  k:baza =  vomar  \r\nK:Port=3306\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{"MYSQL", "K:Baza", "vomar"}, Case{"mysql", "K:BAZA", "vomar"},
                          Case{"MYSQL", "K:Port", "3306"}, Case{"OTHER", "K:Baza", "druga"},
                          Case{"MYSQL", "K:Host", ""}, Case{"NONE", "K:Baza", ""}}) {
        EXPECT_EQ(shell::readIniValue(folder.file("a.ini"), c.section, c.key), c.value)
            << c.section << " " << c.key;
    }
}

TEST(IniFileTest, MissingFileReadsEmpty) {
    const TemporaryFolder folder;
    EXPECT_EQ(shell::readIniValue(folder.file("none.ini"), "MYSQL", "K:Baza"), "");
}

TEST(IniFileTest, NewFileGetsTheSectionWithCrLfAndOwnerOnlyMode) {
    const TemporaryFolder folder;
    ASSERT_TRUE(shell::writeIniValues(folder.file("n.ini"), "MYSQL",
                                      {{"K:Baza", "vomar"}, {"K:Port", "3306"}}));
    EXPECT_EQ(folder.read("n.ini"), "[MYSQL]\r\nK:Baza=vomar\r\nK:Port=3306\r\n");
    EXPECT_EQ(folder.mode("n.ini"), 0600U);
}

TEST(IniFileTest, ReplacesInPlaceAddsToTheRightSectionAndKeepsOtherLines) {
    const TemporaryFolder folder;
    folder.write("e.ini", "; settings\n[MYSQL]\nK:Baza=stara\n\n[OTHER]\nx=1\n");
    ASSERT_TRUE(shell::writeIniValues(folder.file("e.ini"), "mysql",
                                      {{"K:BAZA", "nova"}, {"K:Host", "localhost"}}));
    EXPECT_EQ(folder.read("e.ini"),
              "; settings\n[MYSQL]\nK:BAZA=nova\nK:Host=localhost\n\n[OTHER]\nx=1\n");
    ASSERT_TRUE(shell::writeIniValue(folder.file("e.ini"), "THIRD", "y", "2"));
    EXPECT_EQ(folder.read("e.ini"), "; settings\n[MYSQL]\nK:BAZA=nova\nK:Host=localhost\n\n"
                                    "[OTHER]\nx=1\n\n[THIRD]\ny=2\n");
    EXPECT_EQ(shell::readIniValue(folder.file("e.ini"), "OTHER", "x"), "1");
}

TEST(IniFileTest, LineBreaksInAValueCannotAddLines) {
    const TemporaryFolder folder;
    ASSERT_TRUE(
        shell::writeIniValue(folder.file("b.ini"), "MYSQL", "K:PassWord", "a\r\n[EVIL]\nx=1"));
    EXPECT_EQ(shell::readIniValue(folder.file("b.ini"), "MYSQL", "K:PassWord"), "a  [EVIL] x=1");
    EXPECT_EQ(shell::readIniValue(folder.file("b.ini"), "EVIL", "x"), "");
}

TEST(IniFileTest, UnwritableFolderFailsAndLeavesNothing) {
    const TemporaryFolder folder;
    EXPECT_FALSE(shell::writeIniValue(folder.file("missing/x.ini"), "A", "b", "c"));
}

} // namespace
