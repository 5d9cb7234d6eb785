#include "services/desktop/ini_file.h"
#include "temporary_folder.h"

#include <filesystem>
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

TEST(IniFileTest, AByteOrderMarkIsReadAsUtf8AndKeptOnWriting) {
    const TemporaryFolder folder;
    folder.write("u.ini", "\xEF\xBB\xBF[VOMAR]\r\nDefaultUserName=\xC5\xBD"
                          "eljko\r\n");
    EXPECT_EQ(shell::iniFileProblem(folder.file("u.ini")), "");
    EXPECT_EQ(shell::readIniValue(folder.file("u.ini"), "VOMAR", "DefaultUserName"),
              "\x8E"
              "eljko"); // cp1250
    ASSERT_TRUE(shell::writeIniValue(folder.file("u.ini"), "VOMAR", "ScriptFolder", "\x8A"));
    EXPECT_EQ(folder.read("u.ini"), "\xEF\xBB\xBF[VOMAR]\r\nDefaultUserName=\xC5\xBD"
                                    "eljko\r\n"
                                    "ScriptFolder=\xC5\xA0\r\n");
}

TEST(IniFileTest, LinesThatAreNotChangedAreWrittenBackByteForByte) {
    const TemporaryFolder folder;
    const std::string others = "[OSOBE]\r\nIme=\xD0\x96\xD0\xB5\xD0\xBD\xD0\xB0 \xF0\x9F\x98\x80 "
                               "\xC3\xBCn\xC3\xAF"
                               "c\xC3\xB6"
                               "d\xC3\xA9\r\n";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string bom = "\xEF\xBB\xBF";
    for (const Case& c : {
             Case{"utf-8 with a mark, other section", bom + others + "[AKCIJE]\r\nVrijeme=1\r\n",
                  bom + others + "[AKCIJE]\r\nVrijeme=08-12\r\n"},
             Case{"utf-8 with a mark, section added", bom + others,
                  bom + others + "\r\n[AKCIJE]\r\nVrijeme=08-12\r\n"},
             Case{"mixed line ends and no final end", "[A]\nx=\xC3\xBC\r\n[AKCIJE]\nVrijeme=1",
                  "[A]\nx=\xC3\xBC\r\n[AKCIJE]\nVrijeme=08-12\r\n"},
             Case{"no final end after an untouched line", "[AKCIJE]\r\n[B]\ny=\xF0\x9F\x98\x80",
                  "[AKCIJE]\r\nVrijeme=08-12\r\n[B]\ny=\xF0\x9F\x98\x80"},
         }) {
        folder.write("k.ini", c.before);
        ASSERT_TRUE(shell::writeIniValue(folder.file("k.ini"), "AKCIJE", "Vrijeme", "08-12"))
            << c.name;
        EXPECT_EQ(folder.read("k.ini"), c.after) << c.name;
    }
}

TEST(IniFileTest, AFileThatCannotBeReadSaysWhyAndIsNeverReplaced) {
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("d.ini")); // reading it fails: a folder
    EXPECT_NE(shell::iniFileReadError(folder.file("d.ini")), "");
    EXPECT_NE(shell::iniFileProblem(folder.file("d.ini")).find("ne mo"), std::string::npos);
    EXPECT_EQ(shell::readIniValue(folder.file("d.ini"), "MYSQL", "K:Baza"), "");
    EXPECT_FALSE(shell::writeIniValue(folder.file("d.ini"), "MYSQL", "K:Baza", "x"));
    EXPECT_EQ(shell::writeIniValueProblem(folder.file("d.ini"), "MYSQL", "K:Baza", "x"),
              "Datoteka " + folder.file("d.ini") +
                  " nije upisana (ne mo\x9E"
                  "e se pro\xE8"
                  "itati: Is a directory)");
    EXPECT_EQ(shell::writeIniValueProblem(folder.file("missing/x.ini"), "A", "b", "c"),
              "Datoteka " + folder.file("missing/x.ini") +
                  " nije upisana (No such file or directory)");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("d.ini")));
    EXPECT_EQ(shell::iniFileReadError(folder.file("none.ini")), "");
    EXPECT_EQ(shell::iniFileProblem(folder.file("none.ini")), "");
}

TEST(IniFileTest, ALineThatIsNeitherSectionNorKeyIsAProblemNamingTheLine) {
    const TemporaryFolder folder;
    folder.write("p.ini", "; komentar\r\n[VOMAR]\r\n\r\nkey=value\r\nsmece bez znaka\r\n");
    EXPECT_EQ(shell::iniFileProblem(folder.file("p.ini")),
              "redak 5 nije ni odjeljak ni klju\xE8=vrijednost");
    folder.write("b.ini", std::string("\0\x01\x02binary", 9));
    EXPECT_NE(shell::iniFileProblem(folder.file("b.ini")), "");
}

TEST(IniFileTest, ReplacingSeveralLongKeysInOneSectionKeepsEachValue) {
    const TemporaryFolder folder;
    const std::string longValue(200, 'v');
    folder.write("l.ini", "[MYSQL]\r\nK:SetODBC=" + longValue + "\r\nK:UserName=" + longValue +
                              "\r\nK:PassWord=" + longValue + "\r\n");
    ASSERT_TRUE(
        shell::writeIniValues(folder.file("l.ini"), "MYSQL",
                              {{"K:SetODBC", "a"}, {"K:UserName", "b"}, {"K:PassWord", "c"}}));
    EXPECT_EQ(folder.read("l.ini"), "[MYSQL]\r\nK:SetODBC=a\r\nK:UserName=b\r\nK:PassWord=c\r\n");
}

} // namespace
