#include "runtime/core/error.h"
#include "runtime/core/thread.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/cp.h"
#include "tests/support/patience.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A test run in a temporary folder that is the current folder meanwhile, as the program's
// folder is at run time.
class LocalFilesTest : public ::testing::Test {
protected:
    void TearDown() override { rt::data::TableBase::closeAllOnThisThread(); }

    TempFolder folder;

private:
    CurrentFolder current_{folder.path()};
};

TEST(LocalFileDeclarations, AreConsistentAndUseTheirDrivers) {
    using rt::data::DriverKind;
    const std::vector<std::pair<const rt::data::TableDeclaration*, DriverKind>> files = {
        {&korDeclaration(), DriverKind::Native},
        {&podcsvDeclaration(), DriverKind::Native},
        {&qxispisDeclaration(), DriverKind::Native},
        {&etiketeDeclaration(), DriverKind::Native},
        {&etikoorDeclaration(), DriverKind::Native},
        {&kordinatedopisnicaDeclaration(), DriverKind::Native},
        {&somefileDeclaration(), DriverKind::Native},
        {&locusUpgradeDeclaration(), DriverKind::Native},
        {&inportcsvDeclaration(), DriverKind::Delimited},
        {&meniDeclaration(), DriverKind::Delimited},
        {&setupDeclaration(), DriverKind::Delimited},
        {&batfileDeclaration(), DriverKind::Line},
        {&txtodgovorDeclaration(), DriverKind::Line},
    };
    for (const auto& [declaration, driver] : files) {
        EXPECT_EQ(rt::data::validate(*declaration), "") << declaration->label;
        EXPECT_EQ(declaration->driver, driver) << declaration->label;
    }
    EXPECT_EQ(qxispisDeclaration().field("QXI:COLNAZIV").count, 30);
    EXPECT_EQ(etikoorDeclaration().fields.size(), 68u);
    EXPECT_EQ(podcsvDeclaration().fields.back().name, "POD:SPOL");
    EXPECT_EQ(kordinatedopisnicaDeclaration().name(), "KORDINAT");
    EXPECT_EQ(locusUpgradeDeclaration().name(), "File.upg\\!Version");
}

TEST_F(LocalFilesTest, NativeFilesAreCreatedInTheCurrentFolderUnderTheirNames) {
    const std::vector<std::pair<rt::data::TableBase*, std::string>> files = {
        {&KOR, "KOR.db"},           {&PODCSV, "PODCSV.db"},
        {&QXISPIS, "QXISPIS.db"},   {&ETIKETE, "ETIKETE.db"},
        {&ETIKOOR, "ETIKOOR.db"},   {&KORDINATEDOPISNICA, "KORDINAT.db"},
        {&SOMEFILE, "SOMEFILE.db"}, {&LOCUS_UPGRADE, "File.upg.db"},
    };
    for (const auto& [file, onDisk] : files) {
        EXPECT_FALSE(file->open());
        EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound) << file->label();
        ASSERT_TRUE(file->create()) << file->label() << ": " << rt::errorText();
        ASSERT_TRUE(file->open()) << file->label() << ": " << rt::errorText();
        EXPECT_EQ(file->records(), 0) << file->label();
        EXPECT_TRUE(std::filesystem::exists(folder.path() / onDisk)) << onDisk;
        EXPECT_TRUE(file->close());
    }
}

TEST_F(LocalFilesTest, KorKeepsCroatianTextsAndFindsItsRecordByKey) {
    ASSERT_TRUE(KOR.create());
    ASSERT_TRUE(KOR.open());
    KOR.clear();
    KOR->LOZINKA = rt::Decimal(12345);
    KOR->NAZIV = cp("Čćžšđ ČĆŽŠĐ");
    KOR->XPOZICIJAGORE = -7;
    ASSERT_TRUE(KOR.add()) << rt::errorText();
    EXPECT_FALSE(KOR.add());
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);

    ASSERT_TRUE(KOR.close());
    ASSERT_TRUE(KOR.open());
    KOR.clear();
    KOR->LOZINKA = rt::Decimal(12345);
    ASSERT_TRUE(KOR.get(KOR_KSIFRA)) << rt::errorText();
    EXPECT_EQ(KOR->NAZIV.clipped(), cp("Čćžšđ ČĆŽŠĐ"));
    EXPECT_EQ(KOR->XPOZICIJAGORE, -7);
    // KOR:KNAZIV respects case.
    KOR.clear();
    KOR->NAZIV = cp("čćžšđ ččžšđ");
    EXPECT_FALSE(KOR.get(KOR_KNAZIV));
}

TEST_F(LocalFilesTest, StagingRowsRunBySurnameInCroatianOrderIgnoringCase) {
    ASSERT_TRUE(PODCSV.create());
    ASSERT_TRUE(PODCSV.open());
    int rb = 0;
    for (const char* surname :
         {"Žužić", "zorić", "Šimić", "sever", "Čačić", "cvitan", "Ćosić", "Đurić", "dolenec"}) {
        PODCSV.clear();
        PODCSV->RB = ++rb;
        PODCSV->PREZIME = cp(surname);
        ASSERT_TRUE(PODCSV.add());
    }
    ASSERT_TRUE(PODCSV.set(POD_KPREZIME));
    std::vector<std::string> order;
    while (PODCSV.next()) {
        order.push_back(rt::cp1250ToUtf8(PODCSV->PREZIME.clipped()));
    }
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
    EXPECT_EQ(order, (std::vector<std::string>{"cvitan", "Čačić", "Ćosić", "dolenec", "Đurić",
                                               "sever", "Šimić", "zorić", "Žužić"}));
}

TEST_F(LocalFilesTest, ColumnLayoutsKeepTheirArraysAndDecimals) {
    ASSERT_TRUE(QXISPIS.create());
    ASSERT_TRUE(QXISPIS.open());
    QXISPIS.clear();
    QXISPIS->QXPROC = "Ispis po akciji";
    QXISPIS->QXLOZINKA = 0;
    QXISPIS->COLSIRINA[29] = 77;
    QXISPIS->COLNAZIV[0] = cp("Šifra");
    QXISPIS->OMJER = rt::Decimal::fromUnits(125, 2);
    ASSERT_TRUE(QXISPIS.add()) << rt::errorText();

    QXISPIS.clear();
    QXISPIS->QXPROC = "ISPIS PO AKCIJI"; // the key ignores case
    ASSERT_TRUE(QXISPIS.get(QXI_KCIPROC)) << rt::errorText();
    EXPECT_EQ(QXISPIS->COLSIRINA[29], 77);
    EXPECT_EQ(QXISPIS->COLNAZIV[0].clipped(), cp("Šifra"));
    EXPECT_EQ(QXISPIS->OMJER.toString(), "1.25");
}

TEST_F(LocalFilesTest, VersionFileHoldsOneRowPerLabelAndName) {
    ASSERT_TRUE(LOCUS_UPGRADE.create());
    ASSERT_TRUE(LOCUS_UPGRADE.open());
    LOCUS_UPGRADE.clear();
    LOCUS_UPGRADE->FILELABEL = "PODCSV";
    LOCUS_UPGRADE->FILENAME = "PODCSV";
    LOCUS_UPGRADE->FILEVERSION = 2;
    ASSERT_TRUE(LOCUS_UPGRADE.add());
    LOCUS_UPGRADE->FILEVERSION = 1;
    EXPECT_FALSE(LOCUS_UPGRADE.add());
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
    LOCUS_UPGRADE->FILENAME = "OTHER";
    ASSERT_TRUE(LOCUS_UPGRADE.add());
    EXPECT_EQ(LOCUS_UPGRADE.records(), 2);
}

TEST_F(LocalFilesTest, ImportListReadsNineteenColumnsOfACsvFile) {
    std::string line;
    for (int i = 1; i <= 20; ++i) {
        line += (i > 1 ? "," : "") + std::to_string(i);
    }
    folder.write("lista.csv", cp("\"Horvat, Ivan\",\"Čakovec\"\r\n") + line + "\n");
    GLO_INPORT = folder.name("lista.csv");
    ASSERT_TRUE(INPORTCSV.open()) << rt::errorText();
    ASSERT_TRUE(INPORTCSV.set());
    ASSERT_TRUE(INPORTCSV.next());
    EXPECT_EQ(INPORTCSV->A1.clipped(), "Horvat, Ivan");
    EXPECT_EQ(INPORTCSV->A2.clipped(), cp("Čakovec"));
    EXPECT_EQ(INPORTCSV->A3.clipped(), "");
    ASSERT_TRUE(INPORTCSV.next());
    EXPECT_EQ(INPORTCSV->A1.clipped(), "1");
    EXPECT_EQ(INPORTCSV->A19.clipped(), "19");
    EXPECT_FALSE(INPORTCSV.next());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
}

// A delimited file in UTF-8 is read as such, and the lines added to it are written in UTF-8.
TEST_F(LocalFilesTest, ADelimitedFileInUtf8StaysInUtf8) {
    folder.write("lista.csv", "\xEF\xBB\xBF\"Šušnjić, Đurđa\",Čakovec\r\n");
    GLO_INPORT = folder.name("lista.csv");
    ASSERT_TRUE(INPORTCSV.open()) << rt::errorText();
    ASSERT_TRUE(INPORTCSV.set());
    ASSERT_TRUE(INPORTCSV.next());
    EXPECT_EQ(INPORTCSV->A1.clipped(), cp("Šušnjić, Đurđa"));
    EXPECT_EQ(INPORTCSV->A2.clipped(), cp("Čakovec"));
    INPORTCSV.clear();
    INPORTCSV->A1 = cp("Žužić");
    ASSERT_TRUE(INPORTCSV.add()) << rt::errorText();
    EXPECT_EQ(folder.read("lista.csv"),
              "\xEF\xBB\xBF\"Šušnjić, Đurđa\",Čakovec\r\nŽužić,,,,,,,,,,,,,,,,,,\r\n");
    ASSERT_TRUE(INPORTCSV.set());
    ASSERT_TRUE(INPORTCSV.next());
    ASSERT_TRUE(INPORTCSV.next());
    EXPECT_EQ(INPORTCSV->A1.clipped(), cp("Žužić"));
}

TEST_F(LocalFilesTest, ReportMenuIsReadFromMeniIncInTheCurrentFolder) {
    folder.write("meni.inc", cp("Davatelji|1|||\r\nPopis davatelja|2|DAV01|Tab1|x\r\n"));
    ASSERT_TRUE(MENI.open()) << rt::errorText();
    ASSERT_TRUE(MENI.set());
    ASSERT_TRUE(MENI.next());
    EXPECT_EQ(MENI->A1.clipped(), "Davatelji");
    ASSERT_TRUE(MENI.next());
    EXPECT_EQ(MENI->A3.clipped(), "DAV01");
    EXPECT_EQ(MENI->A5.clipped(), "x");
}

TEST_F(LocalFilesTest, BatchFileIsWrittenAndAnswerFileRead) {
    ASSERT_TRUE(BATFILE.create());
    ASSERT_TRUE(BATFILE.open());
    BATFILE->LINE1 = "mysql -e \"CREATE DATABASE IF NOT EXISTS vomar\"";
    ASSERT_TRUE(BATFILE.add());
    ASSERT_TRUE(BATFILE.close());
    EXPECT_EQ(folder.read("batfile.bat"), "mysql -e \"CREATE DATABASE IF NOT EXISTS vomar\"\r\n");

    folder.write("odgovor.txt", "{\"messages\":[{\"messageId\":\"abc\"}]}\n");
    GLO_TXTODGOVOR = folder.name("odgovor.txt");
    ASSERT_TRUE(TXTODGOVOR.open());
    ASSERT_TRUE(TXTODGOVOR.set());
    ASSERT_TRUE(TXTODGOVOR.next());
    EXPECT_EQ(TXTODGOVOR->L.clipped(), "{\"messages\":[{\"messageId\":\"abc\"}]}");
}

TEST_F(LocalFilesTest, PicturesAreKeptInTheBlobsOfTheirRow) {
    ASSERT_TRUE(SOMEFILE.create());
    ASSERT_TRUE(SOMEFILE.open());
    const std::string picture("\x89PNG\r\n\x1a\n\0\xff", 10);
    SOMEFILE.clear();
    SOMEFILE.blob(0) = picture;
    ASSERT_TRUE(SOMEFILE.add());
    SOMEFILE.blob(0).clear();
    ASSERT_TRUE(SOMEFILE.set());
    ASSERT_TRUE(SOMEFILE.next());
    EXPECT_EQ(SOMEFILE.blob(0), picture);
}

TEST_F(LocalFilesTest, KeysOfAClosedFileCanBeRebuilt) {
    ASSERT_TRUE(ETIKOOR.create());
    EXPECT_TRUE(ETIKOOR.build()) << rt::errorText();
    ASSERT_TRUE(ETIKOOR.open());
    EXPECT_TRUE(ETIKOOR.build()) << rt::errorText();
}

// ---- named parameters ----------------------------------------------------------------------

class NamedParametersTest : public LocalFilesTest {
protected:
    void SetUp() override {
        LocalFilesTest::SetUp();
        rt::ui::setBackend(ui);
        QSETUP.free();
    }
    void TearDown() override {
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience)) << ui->describe();
        LocalFilesTest::TearDown();
    }

    // Runs `procedure` on a procedure thread (message boxes wait there) and answers every
    // message box that it shows with OK, keeping the texts.
    std::vector<std::string> runAnsweringMessages(std::function<void()> procedure) {
        bool done = false;
        rt::startThread(
            [&] {
                procedure();
                done = true;
            },
            0);
        std::vector<std::string> messages;
        for (;;) {
            EXPECT_TRUE(ui->waitIdle(testsupport::patience)) << ui->describe();
            const auto requests = ui->requests();
            if (requests.empty()) {
                break;
            }
            messages.push_back(std::get<rt::ui::MessageBoxSpec>(requests.back().spec).text);
            ui->answerMessage("OK");
        }
        EXPECT_TRUE(rt::waitUntilAllEnded(testsupport::patience));
        EXPECT_TRUE(done);
        return messages;
    }

    std::shared_ptr<rt::ui::HeadlessBackend> ui = std::make_shared<rt::ui::HeadlessBackend>();
};

TEST_F(NamedParametersTest, CommentLinesAreSkippedAndMissingNamesReported) {
    folder.write("setup_vm.inc", cp("KORNAZIV|Društvo Crvenog križa|opis\r\n"
                                    ";ZABRANAMJM|9\r\n"
                                    "ZABRANAMJM|3|\r\n"
                                    "ZABRANAMJM|4\r\n"));
    GLO_SETUP = folder.name("setup_vm.inc");
    rt::String<222> name;
    rt::String<222> months;
    rt::String<222> missing;
    rt::String<222> commented;
    const auto messages = runAnsweringMessages([&] {
        loadNamedParameters();
        name = QSET("KORNAZIV");
        months = QSET("ZABRANAMJM");
        missing = QSET("DANIDOZABRANE");
        commented = QSET(";ZABRANAMJM");
    });
    EXPECT_EQ(QSETUP.records(), 3u);
    EXPECT_EQ(name.clipped(), cp("Društvo Crvenog križa"));
    EXPECT_EQ(months.clipped(), "3");
    EXPECT_EQ(missing.clipped(), "");
    EXPECT_EQ(commented.clipped(), "");
    const std::string padding100 = std::string(100 - 13, ' ');
    EXPECT_EQ(messages,
              (std::vector<std::string>{cp("Parametar nije podešen|DANIDOZABRANE") + padding100 +
                                            "|Record Not Found",
                                        cp("Parametar nije podešen|;ZABRANAMJM") +
                                            std::string(100 - 11, ' ') + "|Record Not Found"}));
}

// A parameter file saved in UTF-8, with or without the byte order mark that an editor puts
// before the first name, is read as such: the first name is found and the texts are
// Windows-1250 again.
TEST_F(NamedParametersTest, AFileInUtf8IsReadWithOrWithoutItsByteOrderMark) {
    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        QSETUP.free();
        folder.write("setup_vm.inc", mark + "KORNAZIV|Društvo Crvenog križa\r\nZABRANAMJM|3\r\n");
        GLO_SETUP = folder.name("setup_vm.inc");
        rt::String<222> name;
        rt::String<222> months;
        const auto messages = runAnsweringMessages([&] {
            loadNamedParameters();
            name = QSET("KORNAZIV");
            months = QSET("ZABRANAMJM");
        });
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(name.clipped(), cp("Društvo Crvenog križa")) << mark.size();
        EXPECT_EQ(months.clipped(), "3");
    }
}

TEST_F(NamedParametersTest, AMissingParameterFileIsReportedAndLeavesNoParameters) {
    GLO_SETUP = folder.name("setup_vm.inc");
    rt::String<222> value;
    const auto messages = runAnsweringMessages([&] {
        loadNamedParameters();
        value = QSET("KORNAZIV");
    });
    EXPECT_EQ(QSETUP.records(), 0u);
    EXPECT_EQ(value.clipped(), "");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Kod otvaranja :File Not Found");
    EXPECT_EQ(messages[1].substr(0, 31), cp("Parametar nije podešen|KORNAZIV"));
}

} // namespace

namespace {

// The packed bytes of a list row's other fields when the row is made cleared in memory filled
// with `fill` before, as a row read back from the packed rows is made.
std::vector<std::byte> packedTailOfClearedRowIn(std::byte fill) {
    using Layout = rt::PackedLayout<QxpodaciRow>;
    alignas(QxpodaciRow) static std::array<std::byte, sizeof(QxpodaciRow)> memory;
    memory.fill(fill);
    auto* row = new (memory.data()) QxpodaciRow;
    std::array<std::string_view, Layout::texts> texts;
    std::vector<std::byte> tail(Layout::tailBytes, std::byte{0x55});
    Layout::pack(*row, texts, tail);
    row->~QxpodaciRow();
    return tail;
}

// A cleared row of a list is kept as the same bytes whatever its memory held before: nothing of
// that memory (the bytes that align the number inside the record) goes into the packed rows.
TEST(ListRows, AClearedRowPacksToTheSameBytesWhateverItsMemoryHeld) {
    const auto fromZeros = packedTailOfClearedRowIn(std::byte{0x00});
    const auto fromPattern = packedTailOfClearedRowIn(std::byte{0xAA});
    EXPECT_EQ(fromZeros, fromPattern);
    EXPECT_EQ(fromZeros, std::vector<std::byte>(fromZeros.size(), std::byte{0}));
}

// The number of a list row comes back as it was packed.
TEST(ListRows, ARowsNumberComesBackFromItsPackedBytes) {
    rt::PackedQueue<QxpodaciRow> rows;
    for (const auto* text : {"-3.05", "0", "12345678901234.50", "-7"}) {
        rows.buffer().NUM = *rt::Decimal::parse(text);
        rows.add();
    }
    const char* expected[] = {"-3.05", "0", "12345678901234.50", "-7"};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(rows.get(i + 1));
        EXPECT_EQ(rows.buffer().NUM.toString(), expected[i]);
    }
}

} // namespace
