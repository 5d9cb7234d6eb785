#include "shell/mysql_client.h"

#include "runtime/core/text.h"
#include "runtime/data/sql_literal.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "shell/program_settings.h"
#include "shell/server_hosts.h"

#include <algorithm>

namespace shell {

namespace {

ProgramCall clientCall() {
    ProgramCall call;
    call.arguments = {mysqlClientProgram(),
                      "--no-defaults",
                      "--protocol=TCP",
                      "--host=" + settingsHostList(),
                      "--port=" + rt::numberText(K_PORT),
                      "--user=" + std::string(rt::trim(K_USERNAME.view())),
                      "--default-character-set=cp1250"};
    call.environment = {{"MYSQL_PWD", std::string(rt::trim(K_PASSWORD.view()))}};
    return call;
}

std::string databaseName() {
    return std::string(rt::trim(K_BAZA.view()));
}

} // namespace

bool isDatabaseIdentifier(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

ProgramCall createDatabaseCall() {
    ProgramCall call = clientCall();
    call.arguments.push_back("--execute=CREATE DATABASE IF NOT EXISTS " +
                             rt::data::sqlIdentifier(databaseName()) +
                             " /*!40100 DEFAULT CHARACTER SET cp1250 COLLATE "
                             "cp1250_croatian_ci */");
    return call;
}

ProgramCall loadScriptCall(const std::string& script) {
    ProgramCall call = clientCall();
    call.arguments.push_back("--database=" + databaseName());
    call.input = script;
    return call;
}

std::string describeCall(const ProgramCall& call) {
    std::string line;
    for (const std::string& argument : call.arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        if (argument.find_first_of(" \t\"") != std::string::npos || argument.empty()) {
            std::string quoted = "\"";
            for (const char c : argument) {
                if (c == '"' || c == '\\') {
                    quoted += '\\';
                }
                quoted += c;
            }
            line += quoted + "\"";
        } else {
            line += argument;
        }
    }
    if (!call.input.empty()) {
        line += " < " + call.input;
    }
    return line;
}

} // namespace shell
