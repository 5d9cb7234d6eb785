#include "shell/program_settings.h"

#include "runtime/core/cp1250.h"
#include "services/desktop/ini_file.h"
#include "shell/passwords.h"

#include <filesystem>

namespace shell {

namespace {

// Hashes of the built-in defaults (Argon2id, made with hashPassword).
constexpr std::string_view builtInAdministratorHash =
    "$argon2id$v=19$m=65536,t=2,p=1$PwnPODhnZPudfx0xQ0v5Wg$"
    "nX89+DuKy/9BGq5Sl5tt6Sz/2aGOa5mrwM2lGaw+Coo";
constexpr std::string_view builtInDefaultUserHash =
    "$argon2id$v=19$m=65536,t=2,p=1$3xgC93qLhHYlETtgj8IYHw$"
    "nUGjX80ry8ntmZ9LBlJlcq/3t1SlULu+XD4j3Qh9KCk";

} // namespace

std::string programSettingsProblem() {
    const std::string path = programSettingsPath();
    const std::string problem = iniFileProblem(path);
    if (problem.empty()) {
        return {};
    }
    return rt::utf8ToCp1250("Postavke programa se ne mogu koristiti: datoteka ") + path + " " +
           problem + ".";
}

namespace {

std::string hashProblem(std::string_view key, std::string_view fallback) {
    if (std::string problem = programSettingsProblem(); !problem.empty()) {
        return problem;
    }
    if (isPasswordHash(programSetting(key, fallback))) {
        return {};
    }
    return rt::utf8ToCp1250("Zapis lozinke ") + std::string(key) +
           rt::utf8ToCp1250(" u datoteci ") + programSettingsPath() +
           rt::utf8ToCp1250(" nije ispravan sažetak lozinke (napravite ga s vomar "
                            "--hash-password).");
}

} // namespace

std::string administratorPasswordProblem() {
    return hashProblem("AdministratorPasswordHash", builtInAdministratorHash);
}

std::string defaultUserPasswordProblem() {
    return hashProblem("DefaultUserPasswordHash", builtInDefaultUserHash);
}

std::string programSetting(std::string_view key, std::string_view fallback) {
    std::string value = readIniValue(programSettingsPath(), programSettingsSection, key);
    return value.empty() ? std::string(fallback) : value;
}

std::string administratorPasswordHash() {
    return programSetting("AdministratorPasswordHash", builtInAdministratorHash);
}

std::string defaultUserName() {
    return programSetting("DefaultUserName", "a");
}

std::string defaultUserPasswordHash() {
    return programSetting("DefaultUserPasswordHash", builtInDefaultUserHash);
}

std::string scriptFolder() {
    const std::filesystem::path folder(programSetting("ScriptFolder", "UI"));
    return folder.is_absolute()
               ? folder.string()
               : (std::filesystem::path(programSettingsPath()).parent_path() / folder).string();
}

std::string mysqlClientProgram() {
    return programSetting("MysqlClient", "mariadb");
}

} // namespace shell
