/*
 * Runs the MySQL client to create the database and load the base script, writing each command line
 * to the batch file first. writeBatchFile replaces the batch file. runClient runs a call from the
 * current folder under a wait cursor. KREIRAJBAZU chains creation, KREIRAJTABELE, removal of the
 * batch file and the history setup, in that order.
 */
#include "shell/database_creation.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/halt.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_schema.h"
#include "services/layouts/check_open.h"
#include "shell/mysql_client.h"

#include <filesystem>
#include <string>
#include <vector>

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
    // The file is closed first so it is not held open while it is deleted; a failed removal is
    // ignored.
    BATFILE.close();
    std::error_code error;
    std::filesystem::remove(batchFilePath(), error);
}

// Steps that both commands share: a fresh batch file that holds the command line, closed
// again. Any failure ends the program.
void writeBatchFile(const std::string& line) {
    // Any earlier batch file goes first, so create always starts a new file.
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
    // Works on a copy so the caller's call is unchanged. The client runs in the current folder,
    // where the base script's bare name resolves.
    shell::ProgramCall inFolder = call;
    inFolder.folder = currentFolder();
    return shell::runAndWait(inFolder);
}

// The new database keeps the history of its rows from its first row on; where that could not
// be set up, the person is told what failed (Konv. sets it up again).
void installHistoryOfNewDatabase() {
    // QXSELECT is opened only if it is not already open.
    if (!QXSELECT.isOpen()) {
        CHECKOPEN(QXSELECT);
    }
    std::vector<std::string> failed;
    // On failure, `failed` holds the steps that did not work; each becomes its own '|'-separated
    // part of the message.
    if (services::installHistory(QXSELECT, rt::trim(K_BAZA.view()), failed)) {
        return;
    }
    std::string text = rt::utf8ToCp1250("Povijest promjena nije uključena. Nije uspjelo:");
    for (const std::string& step : failed) {
        text += "|" + step;
    }
    rt::ui::message(text, rt::utf8ToCp1250("Kreiranje baze"), rt::ui::Icon::Exclamation);
}

} // namespace

void KREIRAJBAZU() {
    const shell::ProgramCall call = shell::createDatabaseCall();
    writeBatchFile(shell::describeCall(call));
    // A non-zero exit halts here. KREIRAJTABELE halts on its own failure too, so removal and the
    // history setup follow only when both runs succeeded.
    if (const int code = runClient(call); code != 0) {
        rt::halt("Greska kod kreiranja baze, dos error; " + rt::numberText(code));
    }
    KREIRAJTABELE();
    // Only a full creation removes the batch file; KREIRAJTABELE run alone leaves it in place.
    removeBatchFile();
    installHistoryOfNewDatabase();
}

void KREIRAJTABELE() {
    const shell::ProgramCall call = shell::loadScriptCall(baseScript);
    writeBatchFile(shell::describeCall(call));
    if (const int code = runClient(call); code != 0) {
        rt::halt("Greska kod upisa tabela, dos error; " + rt::numberText(code));
    }
}
