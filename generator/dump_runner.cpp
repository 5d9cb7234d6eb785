/*
 * Runs the schema dump of the configured database. dumpProgram finds the tool, dumpCall builds its
 * argument list from the GLO_ settings with the password in the environment, commandText renders
 * that list for reading, and runSchemaDump ties them together: it sets DumpPath, makes the dump's
 * folder, writes qxbat.bat and runs the tool, reporting a non-zero exit code.
 */
#include "generator/dump_runner.h"

#include "generator/dump_parser.h"
#include "generator/settings.h"
#include "runtime/core/text.h"
#include "runtime/data/local_path.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace generator {

namespace {

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// Writes the command file anew, readable and writable by its owner only.
void writeCommandFile(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A command file that cannot be made is skipped without a message; the dump itself still runs.
    if (fd < 0) {
        return;
    }
    // The line ends in CR LF.
    const std::string line = text + "\r\n";
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace

std::string dumpProgram(const std::string& folder) {
    if (!folder.empty()) {
        // The first executable found wins, "mariadb-dump" before "mysqldump".
        for (const char* name : {"mariadb-dump", "mysqldump"}) {
            const std::filesystem::path candidate = rt::data::localPath(folder) / name;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate.string();
            }
        }
    }
    return "mariadb-dump";
}

shell::ProgramCall dumpCall(const std::string& program, const std::string& dumpPath) {
    shell::ProgramCall call;
    call.arguments = {program,
                      "--no-defaults",
                      "--protocol=TCP",
                      "--host=" + trimmed(GLO_HOST.view()),
                      "--user=" + trimmed(GLO_USER.view()),
                      "--default-character-set=cp1250",
                      "--no-data",
                      "--skip-dump-date",
                      "--result-file=" + dumpPath};
    // The port goes in at index 4, right after "--host=", and only when set; otherwise the tool
    // uses its own default.
    if (GLO_PORT != 0) {
        call.arguments.insert(call.arguments.begin() + 4, "--port=" + rt::numberText(GLO_PORT));
    }
    // "--" ends the options, so a database name starting with "-" is still taken as the name.
    call.arguments.push_back("--");
    call.arguments.push_back(trimmed(GLO_DATEBASE.view()));
    // The password is put in the tool's environment and never in the arguments, so commandText
    // cannot show it.
    call.environment = {{"MYSQL_PWD", trimmed(GLO_PASSWORD.view())}};
    return call;
}

std::string commandText(const shell::ProgramCall& call) {
    std::string text;
    for (const std::string& argument : call.arguments) {
        if (!text.empty()) {
            text += ' ';
        }
        // E.g. "--result-file=/home/a b/x.sql" is written in quotes as a whole.
        const bool quote =
            argument.empty() || argument.find_first_of(" \t\"'") != std::string::npos;
        text += quote ? "\"" + argument + "\"" : argument;
    }
    return text;
}

void runSchemaDump() {
    if (ProjectName.clipped().empty()) {
        rt::ui::message("Za ispravan rad potrebno je unjeti naziv projekta |Molimo Vas da unesete "
                        "naziv projekta");
        return;
    }
    DumpPath = projectDumpPath();
    const std::filesystem::path dump = rt::data::localPath(DumpPath.clipped());
    std::error_code ignored;
    // A folder that cannot be made is ignored here; the tool then fails to write and its exit code
    // is reported.
    std::filesystem::create_directories(dump.parent_path(), ignored);
    const shell::ProgramCall call =
        dumpCall(dumpProgram(std::string(rt::clip(QSET("MYSQL").view()))), dump.string());
    writeCommandFile(currentFolder() + "/qxbat.bat", commandText(call));
    int code = 0;
    {
        // The wait cursor ends with this block, before any message is shown.
        const rt::ui::WaitCursor waiting;
        code = shell::runAndWait(call);
    }
    if (code != 0) {
        rt::ui::message("Izrada strukture baze nije uspjela (izlazni kod " + rt::numberText(code) +
                        ")|" + commandText(call));
    }
}

} // namespace generator
