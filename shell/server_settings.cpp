/*
 * Keeps the MySQL connection settings in globals and in the settings file. readServerSettings
 * loads the file into the globals, sets the connection timeouts and the server list, and reports a
 * read problem. saveServerSettings writes the globals back, serverPortValid and
 * serverSettingsComplete check them, and buildConnectionString joins them into K_ODBC.
 * PODESISERVER edits the same globals through bound entries. Before each save it checks the port,
 * then the host list, then that the file can be read. After a successful write it applies the
 * servers.
 */
#include "shell/server_settings.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/ini_file.h"
#include "shell/database_creation.h"
#include "shell/mysql_client.h"
#include "shell/server_hosts.h"

#include <chrono>
#include <filesystem>

namespace shell {

namespace {

bool blank(std::string_view text) {
    // A field holding only blanks counts as missing.
    return rt::clip(text).empty();
}

} // namespace

std::string serverSettingsPath() {
    std::error_code error;
    // The error_code overload does not throw. When the folder cannot be found, current_path yields
    // an empty path and the result is the bare file name.
    return (std::filesystem::current_path(error) / serverSettingsFile).string();
}

std::string serverSettingsProblem() {
    const std::string path = serverSettingsPath();
    const std::string error = iniFileReadError(path);
    if (error.empty()) {
        return {};
    }
    return "Datoteka " + path + rt::utf8ToCp1250(" se ne može pročitati (") + error + ").";
}

std::string readServerSettings() {
    const std::string path = serverSettingsPath();
    const auto read = [&](const char* key) {
        return readIniValue(path, serverSettingsSection, key);
    };
    K_SETODBC = read("K:SetODBC");
    K_USERNAME = read("K:UserName");
    K_PASSWORD = read("K:PassWord");
    K_BAZA = read("K:Baza");
    K_HOST = read("K:Host");
    const long long port = rt::valInteger(read("K:Port"));
    // "3306" gives 3306, while "0" or "70000" give 0, which serverSettingsComplete treats as
    // missing.
    K_PORT = port >= lowestPort && port <= highestPort ? static_cast<std::int32_t>(port) : 0;
    // How long a statement waits for a server that stopped answering, and how long the server
    // keeps the open transaction of a station gone silent; a missing or unreadable key keeps
    // the default.
    rt::data::odbc::ConnectionTimeouts timeouts;
    const auto seconds = [&](const char* key, std::chrono::seconds fallback) {
        const std::string raw = read(key);
        const std::string text(rt::clip(raw));
        const long long value = rt::valInteger(text);
        // A key that is missing, blank or negative keeps the default; "30" gives 30 seconds and
        // "0" gives zero.
        return text.empty() || value < 0 ? fallback : std::chrono::seconds(value);
    };
    timeouts.reply = seconds("ReadTimeout", timeouts.reply);
    timeouts.idleInTransaction = seconds("SessionTimeout", timeouts.idleInTransaction);
    // The timeouts and servers are applied before the problem is returned, so they take effect
    // even when the file cannot be read and every key read empty.
    rt::data::odbc::setConnectionTimeouts(timeouts);
    applyServerHosts();
    return serverSettingsProblem();
}

bool serverPortValid() {
    return K_PORT >= lowestPort && K_PORT <= highestPort;
}

bool saveServerSettings() {
    return writeIniValues(serverSettingsPath(), serverSettingsSection,
                          {{"K:SetODBC", K_SETODBC.clipped()},
                           {"K:UserName", K_USERNAME.clipped()},
                           {"K:PassWord", K_PASSWORD.clipped()},
                           {"K:Baza", K_BAZA.clipped()},
                           {"K:Host", K_HOST.clipped()},
                           {"K:Port", rt::numberText(K_PORT)}});
}

bool serverSettingsComplete() {
    return !blank(K_SETODBC) && !blank(K_USERNAME) && !blank(K_PASSWORD) && !blank(K_BAZA) &&
           !blank(K_HOST) && K_PORT != 0;
}

void buildConnectionString() {
    // For example "dsn", "u", "p" and "base" give "dsn,u,p,database=base".
    K_ODBC = K_SETODBC.clipped() + "," + K_USERNAME.clipped() + "," + K_PASSWORD.clipped() +
             ",database=" + K_BAZA.clipped();
}

} // namespace shell

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// "Kreiraj početnu bazu i tabele": only with complete settings and a database name that can
// stand in a command.
void createDatabase() {
    if (!shell::serverSettingsComplete()) {
        rt::ui::message("Podesite podatke o serveru!");
        return;
    }
    // The trimmed name is checked because it becomes part of a command.
    if (!shell::isDatabaseIdentifier(rt::trim(K_BAZA.view()))) {
        rt::ui::message(cp("Naziv baze smije sadržavati samo slova, brojke i podvlaku!"), "",
                        rt::ui::Icon::Exclamation);
        return;
    }
    KREIRAJBAZU();
}

} // namespace

void PODESISERVER() {
    using namespace rt::ui;
    // A read problem is shown, but the window still opens with whatever was read.
    if (const std::string problem = shell::readServerSettings(); !problem.empty()) {
        message(problem, "", Icon::Exclamation);
    }

    Window w(cp("Podešavanje servera"), {0, 0, 250, 170}, WindowKind::Dialog);
    w.string(cp("P o d e š a v a n j e   s e r v e r a")).at(10, 6, 230, 12);
    const auto row = [&](const char* prompt, const char* picture, const char* equate,
                         int y) -> Control& {
        w.prompt(prompt).at(10, y, 50, 10);
        return w.entry(picture, equate).at(62, y, 176, 10);
    };
    // Each entry is bound to its global, so typing changes the globals directly, whether or not
    // the window is later saved.
    row("ODBC:", "@s150", "?K:SETODBC", 26).use(bind(K_SETODBC, "K:SETODBC"));
    // One server, or a list of them separated by commas (the first is the one written to).
    auto& host = row("Server:", "@s222", "?K:HOST", 40).use(bind(K_HOST, "K:HOST"));
    auto& port = row("Port:", "@n_7", "?K:PORT", 54).use(bind(K_PORT, "K:PORT"));
    row("Korisnik:", "@s100", "?K:USERNAME", 68).use(bind(K_USERNAME, "K:USERNAME"));
    row("Lozinka:", "@s100", "?K:PASSWORD", 82).use(bind(K_PASSWORD, "K:PASSWORD")).setPassword();
    row("Baza:", "@s255", "?K:BAZA", 96).use(bind(K_BAZA, "K:BAZA"));
    auto& save = w.button("Spremi").at(10, 118, 60, 14);
    auto& cancel = w.button("Odustani").at(76, 118, 60, 14);
    auto& create = w.button(cp("Kreiraj početnu bazu i tabele")).at(10, 140, 228, 14);

    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    while (auto event = w.nextEvent()) {
        // An event that keys takes is not handled again here.
        if (keys.TAKEEVENT()) {
            continue;
        }
        // A rejected field beeps and gets the focus back with its value shown again, and the loop
        // goes on.
        if (event->kind == EventKind::Rejected) {
            beep();
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == save.id()) {
            // The first failed check stops the save. A blank host passes here and is caught by
            // serverSettingsComplete before a database is created.
            if (!shell::serverPortValid()) {
                message(cp("Port mora biti broj od 1 do 65535!"), "", Icon::Exclamation);
                w.select(port.id());
            } else if (!shell::blank(K_HOST.view()) &&
                       !shell::serverHostList(K_HOST.view(), K_PORT)) {
                message(cp("Server: upišite poslužitelj ili više njih odvojenih zarezom, svaki "
                           "po želji s portom (poslužitelj:port)!"),
                        "", Icon::Exclamation);
                w.select(host.id());
            } else if (const std::string problem = shell::serverSettingsProblem();
                       !problem.empty()) {
                message(cp("Podaci nisu spremljeni. ") + problem, "", Icon::Exclamation);
            } else if (shell::saveServerSettings()) {
                // The servers are applied only after a successful write, so new connections follow
                // the saved list.
                shell::applyServerHosts();
                message("Podaci spremljeni");
            } else {
                message(cp("Podaci nisu spremljeni: datoteka ") + shell::serverSettingsPath() +
                            cp(" se ne može zapisati."),
                        "", Icon::Exclamation);
            }
        } else if (event->control == cancel.id()) {
            // Leaving keeps the typed values in the globals; the file keeps what was last saved.
            break;
        } else if (event->control == create.id()) {
            // Creating the database leaves the window open.
            createDatabase();
        }
    }
}
