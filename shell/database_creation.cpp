#include "shell/database_creation.h"

#include "runtime/core/error.h"
#include "runtime/core/halt.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "services/datamodel/datamodel_files.h"
#include "shell/mysql_client.h"

#include <filesystem>

namespace {

constexpr const char* baseScript = "OsnovnaBaza.sql";
constexpr const char* batchFileName = "batfile.bat";

std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

std::string batchFilePath() {
    return currentFolder() + "/" + batchFileName;
}

void removeBatchFile() {
    BATFILE.close();
    std::error_code error;
    std::filesystem::remove(batchFilePath(), error);
}

// Steps that both commands share: a fresh batch file that holds the command line, closed
// again. Any failure ends the program.
void writeBatchFile(const std::string& line) {
    removeBatchFile();
    const auto failure = [](const char* what) {
        rt::halt(std::string(what) + batchFilePath() + ", " + rt::numberText(rt::errorCode()));
    };
    if (!BATFILE.create()) {
        failure("Greska kod kreiranja ");
    }
    if (!BATFILE.open(0x42)) {
        failure("Greska kod otvaranja ");
    }
    BATFILE.clear();
    BATFILE->LINE1 = line;
    BATFILE.add();
    if (!BATFILE.close()) {
        failure("Greska kod zatvaranja ");
    }
}

int runClient(const shell::ProgramCall& call) {
    const rt::ui::WaitCursor busy;
    shell::ProgramCall inFolder = call;
    inFolder.folder = currentFolder();
    return shell::runAndWait(inFolder);
}

} // namespace

void KREIRAJBAZU() {
    const shell::ProgramCall call = shell::createDatabaseCall();
    writeBatchFile(shell::describeCall(call));
    if (const int code = runClient(call); code != 0) {
        rt::halt("Greska kod kreiranja baze, dos error; " + rt::numberText(code));
    }
    KREIRAJTABELE();
    removeBatchFile();
}

void KREIRAJTABELE() {
    const shell::ProgramCall call = shell::loadScriptCall(baseScript);
    writeBatchFile(shell::describeCall(call));
    if (const int code = runClient(call); code != 0) {
        rt::halt("Greska kod upisa tabela, dos error; " + rt::numberText(code));
    }
}
