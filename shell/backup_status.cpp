/*
 * Turns the last-backup record in the backup folder into at most two lines for the archiving
 * window. backupStatusLines resolves the folder and reads the record with readRecord. It then
 * checks the record, builds the good-backup line with goodLine and, after a failed attempt, adds a
 * second line from shownMoment and reasonText. Any malformed part collapses the answer into the
 * single unreadable line, which names the record's path as the setting gives it.
 */
#include "shell/backup_status.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "shell/program_settings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>

namespace shell {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

using Record = std::map<std::string, std::string>;

// The record's keys and values; nothing when the file is not there, an empty record with the
// key "" when a line is not key=value.
std::optional<Record> readRecord(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    Record record;
    for (std::string line; std::getline(file, line);) {
        // The file is read in binary mode, so a trailing CR from CRLF endings is stripped here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string_view trimmed = rt::trim(line);
        if (trimmed.empty()) {
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string_view::npos) {
            // Keys read so far are dropped and later lines are not read.
            return Record{{"", std::string(trimmed)}};
        }
        // The split is at the first '=', so a value may contain '='. Blanks around '=' stay in the
        // key and value, and a repeated key keeps its last value.
        record[std::string(trimmed.substr(0, equals))] = std::string(trimmed.substr(equals + 1));
    }
    return record;
}

// "YYYY-MM-DD HH:MM:SS" as "DD.MM.YYYY. u HH:MM"; nothing when it is not such a moment.
std::optional<std::string> shownMoment(const std::string& moment) {
    // Compiled once; seconds must be present but are dropped, and day, month and year are
    // reordered.
    static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):\d{2})");
    std::smatch parts;
    if (!std::regex_match(moment, parts, form)) {
        return std::nullopt;
    }
    return parts[3].str() + "." + parts[2].str() + "." + parts[1].str() + ". u " + parts[4].str() +
           ":" + parts[5].str();
}

std::string reasonText(const Record& record) {
    // A missing reason counts as empty and, like "other", falls through to the unexpected-error
    // text.
    const std::string& reason = record.count("attempt_reason") ? record.at("attempt_reason") : "";
    if (reason == "disk-full") {
        return cp("disk za sigurnosne kopije je pun");
    }
    if (reason == "server-gone") {
        return cp("server baze podataka se ne javlja");
    }
    if (reason == "no-rights") {
        return cp("kopiranje nema potrebna prava (korisnik na serveru ili mapa kopija)");
    }
    const auto detail = record.find("attempt_detail");
    return cp("neočekivana pogreška") + (detail == record.end() || detail->second.empty()
                                             ? std::string()
                                             : " (" + detail->second + ")");
}

std::string unreadable(const std::string& path) {
    return cp("Zapis o sigurnosnim kopijama ") + path +
           cp(" se ne može pročitati: pokrenite kopiranje ponovno.");
}

std::string valueOf(const Record& record, const std::string& key) {
    const auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

// The line of the last good backup; nothing when the record's moment cannot be read.
std::optional<std::string> goodLine(const Record& record) {
    // A missing or empty good_at is a readable state: it gives the "no good backup" line.
    const std::string at = valueOf(record, "good_at");
    if (at.empty()) {
        return cp("Nema ispravne sigurnosne kopije.");
    }
    const auto shown = shownMoment(at);
    if (!shown) {
        return std::nullopt;
    }
    std::string line = cp("Zadnja sigurnosna kopija: ") + *shown + cp(", ispravna");
    const std::string folder = valueOf(record, "good_folder");
    std::error_code error;
    // is_directory with an error code also answers false when the folder cannot be checked, which
    // is reported as the folder being gone.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        return line + cp(", ali mape ") + folder + cp(" više nema.");
    }
    return line + ".";
}

} // namespace

std::string backupFolderSetting() {
    return programSetting("BackupFolder", "");
}

std::vector<std::string> backupStatusLines(const std::string& folder) {
    if (folder.empty()) {
        return {cp("Nije poznato gdje su sigurnosne kopije (BackupFolder u vomar.ini).")};
    }
    // A relative folder lies in the working folder.
    std::filesystem::path path = std::filesystem::path(folder) / "last-backup";
    const std::string shown = path.string();
    if (path.is_relative()) {
        // A relative folder is resolved against the folder of the settings file.
        path = std::filesystem::path(programSettingsPath()).parent_path() / path;
    }
    const auto record = readRecord(path);
    if (!record) {
        return {cp("U mapi ") + folder + cp(" nema zapisa o sigurnosnim kopijama.")};
    }
    const auto good = goodLine(*record);
    const std::string result = valueOf(*record, "attempt_result");
    // A line without '=', an unreadable good_at, or a result other than "good" or "failed" all
    // give the unreadable line.
    if (record->count("") != 0 || !good || (result != "good" && result != "failed")) {
        return {unreadable(shown)};
    }
    if (result == "good") {
        return {*good};
    }
    // A failed attempt also needs a readable attempt_at; otherwise the whole record counts as
    // unreadable.
    const auto tried = shownMoment(valueOf(*record, "attempt_at"));
    if (!tried) {
        return {unreadable(shown)};
    }
    return {*good,
            cp("Zadnji pokušaj ") + *tried + cp(" nije uspio: ") + reasonText(*record) + "."};
}

} // namespace shell
