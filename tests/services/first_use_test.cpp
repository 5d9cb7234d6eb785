// The first use of every local file in a new working folder: the window's open (the layout
// upgrade, then the open-check that may create the file) makes the file and says nothing,
// since a file that was never there has nothing to convert.

#include "procedure_runner.h"
#include "runtime/data/table.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/table_use.h"
#include "temporary_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace services_test;

struct LocalFile {
    rt::data::TableBase* file;
    std::string onDisk; // the file that the first use leaves in the folder
};

// Every local file of the program, each under the name it takes in the working folder. The
// version file File.upg is the upgrade's own and is opened by it alone.
std::vector<LocalFile> everyLocalFile() {
    return {
        {&KOR, "KOR.db"},           {&PODCSV, "PODCSV.db"},    {&QXISPIS, "QXISPIS.db"},
        {&ETIKETE, "ETIKETE.db"},   {&ETIKOOR, "ETIKOOR.db"},  {&KORDINATEDOPISNICA, "KORDINAT.db"},
        {&SOMEFILE, "SOMEFILE.db"}, {&INPORTCSV, "uvoz.csv"},  {&MENI, "meni.inc"},
        {&SETUP, "setup_vm.inc"},   {&BATFILE, "batfile.bat"}, {&TXTODGOVOR, "odgovor.txt"},
    };
}

class FirstUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files named by globals, in the new folder.
        GLO_INPORT = (folder.path() / "uvoz.csv").string();
        GLO_SETUP = (folder.path() / "setup_vm.inc").string();
        GLO_TXTODGOVOR = (folder.path() / "odgovor.txt").string();
    }
    void TearDown() override {
        rt::data::TableBase::closeAllOnThisThread();
        GLO_INPORT = "";
        GLO_SETUP = "";
        GLO_TXTODGOVOR = "";
    }

    TemporaryCurrentFolder folder;
    ProcedureRunner runner;
};

TEST_F(FirstUseTest, EveryLocalFileIsCreatedOnItsFirstOpenWithoutAMessage) {
    for (const LocalFile& local : everyLocalFile()) {
        SCOPED_TRACE(local.file->label());
        ASSERT_FALSE(std::filesystem::exists(local.onDisk));
        bool open = false;
        const auto boxes = runner.run([&] {
            const shell::TableUse use(*local.file, 1);
            open = local.file->isOpen();
        });
        EXPECT_TRUE(boxes.empty()) << boxes.front().caption << ": " << boxes.front().text;
        EXPECT_TRUE(open);
        EXPECT_TRUE(std::filesystem::exists(local.onDisk))
            << ::testing::PrintToString(folder.files());
    }
}

} // namespace
