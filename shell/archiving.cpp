/*
 * Builds, runs and reports the archiving scripts behind the developers' window. archiveScriptCall
 * assembles the script path, working folder and server environment. runScript adds a temporary
 * file for the script's standard error, runs the script and waits for it. archiveScriptFailure or
 * archiveScriptSuccess then turns the exit status and the last error lines into the message shown.
 * MYSQLPODESAVANJA lays out the buttons and the backup status, and sends each pressed button to
 * runScript with that script's name.
 */
#include "shell/archiving.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "shell/backup_status.h"
#include "shell/program_settings.h"
#include "shell/server_hosts.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace shell {

ProgramCall archiveScriptCall(const std::string& name) {
    std::error_code error;
    // If the current folder cannot be read, the path is empty and VOMAR_SCHEMA becomes the bare
    // file name; the error is not reported.
    const std::filesystem::path current = std::filesystem::current_path(error);
    ProgramCall call;
    call.arguments = {(std::filesystem::path(scriptFolder()) / name).string()};
    call.folder = current.string();
    call.environment = {
        {"VOMAR_HOST", settingsHostList()},
        {"VOMAR_PORT", rt::numberText(K_PORT)},
        {"VOMAR_USER", std::string(rt::trim(K_USERNAME.view()))},
        {"MYSQL_PWD", std::string(rt::trim(K_PASSWORD.view()))},
        {"VOMAR_DATABASE", std::string(rt::trim(K_BAZA.view()))},
        {"VOMAR_SCHEMA", (current / "OsnovnaBaza.sql").string()},
        {"VOMAR_ARCHIVE", scriptFolder()},
        {"VOMAR_CLIENT", mysqlClientProgram()},
    };
    return call;
}

std::string archiveScriptFailure(const std::string& name, int exitCode, const std::string& reason) {
    if (exitCode == 0) {
        return {};
    }
    const std::string script = (std::filesystem::path(scriptFolder()) / name).string();
    // Exit status 127 is taken to mean the script could not be started at all, so it gets its own
    // wording without a reason.
    if (exitCode == 127) {
        return rt::utf8ToCp1250("Naredba ") + name + rt::utf8ToCp1250(" nije pokrenuta: ") +
               script + rt::utf8ToCp1250(" ne postoji ili se ne može izvršiti.");
    }
    std::string text = rt::utf8ToCp1250("Naredba ") + name +
                       rt::utf8ToCp1250(" nije uspjela, izlazni status ") +
                       std::to_string(exitCode) + " (" + script + ").";
    // A blank reason adds nothing. Otherwise the reason follows a '|' separator and is converted
    // from the UTF-8 that scripts write.
    if (!rt::trim(reason).empty()) {
        text += rt::utf8ToCp1250("|Razlog: ") + rt::utf8ToCp1250(rt::trim(reason));
    }
    return text;
}

std::string archiveScriptSuccess(const std::string& name) {
    if (name == "Kreiraj") {
        return rt::utf8ToCp1250("Baza \"") + std::string(rt::trim(K_BAZA.view())) +
               rt::utf8ToCp1250("\" je kreirana na serveru.");
    }
    if (name == "Popuni") {
        return rt::utf8ToCp1250("Tablice su kreirane u bazi \"") +
               std::string(rt::trim(K_BAZA.view())) + "\".";
    }
    if (name == "Dump") {
        return rt::utf8ToCp1250("Baza \"") + std::string(rt::trim(K_BAZA.view())) +
               rt::utf8ToCp1250("\" je arhivirana u ") + scriptFolder() + ".";
    }
    // Any name other than the three known scripts gets this generic sentence.
    return rt::utf8ToCp1250("Naredba ") + name + rt::utf8ToCp1250(" je izvršena.");
}

// A missing or unreadable file gives no lines and so an empty text. Blank lines are skipped before
// counting.
std::string lastLines(const std::string& path, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!rt::trim(line).empty()) {
            lines.push_back(line);
        }
    }
    std::string text;
    const std::size_t first = lines.size() > count ? lines.size() - count : 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        text += (text.empty() ? "" : " ") + std::string(rt::trim(lines[i]));
    }
    return text;
}

} // namespace shell

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// A file name in the temporary folder, removed again when it goes.
class TemporaryFile {
public:
    TemporaryFile() {
        std::error_code error;
        // Shared by all instances and atomic, so two runs at the same time in one process get
        // different names; the process id separates processes.
        static std::atomic<int> serial{0};
        // If the temporary folder cannot be found, the empty path joined with the name leaves just
        // the file name, relative to the current folder.
        path_ = (std::filesystem::temp_directory_path(error) /
                 ("vomar-archiving-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
                  ".err"))
                    .string();
    }
    // Removal errors are ignored, including when the script never created the file.
    ~TemporaryFile() {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void runScript(const std::string& name) {
    // Only the first button ("Da") goes on; any other answer returns without running anything.
    if (message(cp("Dali da izvršim naredbu ?"), "Upit ", Icon::Question, "Da |Ne") != 1) {
        return;
    }
    // What the script says on its standard error is the reason of a failure.
    const TemporaryFile errors;
    shell::ProgramCall call = shell::archiveScriptCall(name);
    call.errors = errors.path();
    int exitCode = 0;
    {
        // The wait cursor lasts only for the run, so it is gone before the result message appears.
        const WaitCursor busy;
        exitCode = shell::runAndWait(call);
    }
    // The last three non-blank lines of standard error become the reason.
    if (const std::string failure =
            shell::archiveScriptFailure(name, exitCode, shell::lastLines(errors.path(), 3));
        !failure.empty()) {
        message(failure, cp("Pogreška"), Icon::Exclamation);
    } else {
        message(shell::archiveScriptSuccess(name), cp("Arhiviranje"), Icon::Information);
    }
}

} // namespace

void MYSQLPODESAVANJA() {
    const std::string database(rt::trim(K_BAZA.view()));
    Window w(cp("Podešavanja za programere"), {0, 0, 300, 104}, WindowKind::MdiChild);
    auto& create =
        w.button("Kreira praznu bazu na server pod nazivom \"" + database + "\"").at(8, 8, 284, 16);
    auto& fill = w.button("Kreira prazne tablice u bazi").at(8, 30, 284, 16);
    auto& dump = w.button("Arhivira kompletnu bazu na " + shell::scriptFolder() + "/" + database +
                          cp("_današnjidatum"))
                     .at(8, 52, 284, 16);
    // Beside the dump: the server's backups, as far as this machine knows them.
    const std::vector<std::string> backups = shell::backupStatusLines(shell::backupFolderSetting());
    // Exactly two rows are always laid out; a row with no status line stays empty, so the window
    // keeps its size.
    for (std::size_t i = 0; i < 2; ++i) {
        w.string(i < backups.size() ? backups[i] : std::string())
            .at(8, 74 + 12 * static_cast<int>(i), 284, 10);
    }
    w.open();
    // The loop ends when the window closes; only accepted button events run a script.
    while (auto event = w.nextEvent()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == create.id()) {
            runScript("Kreiraj");
        } else if (event->control == fill.id()) {
            runScript("Popuni");
        } else if (event->control == dump.id()) {
            runScript("Dump");
        }
    }
}
