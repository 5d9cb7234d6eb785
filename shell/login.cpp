/*
 * Runs the login dialog. Before it opens, an empty users table gets a default user and the users
 * table is upgraded. The name entry is bound to LOZINKE's KORIME and the password entry to a local
 * field. Accepting the password entry looks the user up, so the display-name field shows who it
 * is; "Ulaz" repeats the lookup and, on success, runs afterLogin and closes the window. The
 * returned flag is set only by a successful "Ulaz".
 */
#include "shell/login.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/halt.h"
#include "runtime/core/text.h"
#include "runtime/data/sql_literal.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/window_catalog.h"
#include "services/donor_rules/vrati.h"
#include "services/history/history_session.h"
#include "services/layouts/check_open.h"
#include "services/layouts/table_use.h"
#include "shell/schema_conversion.h"
#include "shell/server_settings.h"
#include "shell/users.h"

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// A new installation gets the default user, so that someone can log in.
void addDefaultUserToEmptyTable() {
    const std::string count =
        VRATI("select count(*) from " + rt::data::sqlQualifiedName(N_LOZINKE.clipped()));
    // Any existing user means nothing is added.
    if (rt::valInteger(count) != 0) {
        return;
    }
    CHECKOPEN(LOZINKE);
    // The password column is widened before the default user is written into it; a failed add only
    // shows its text.
    shell::widenPasswordColumn();
    if (!shell::addDefaultUser()) {
        message(shell::defaultUserFailureText());
    }
}

// What follows a successful login, on the login's thread.
void afterLogin() {
    // Taken from the LOZINKE record that is current after the successful findUser.
    GLO_KORISNIKLOZINKA = LOZINKE->NAZIV.clipped();
    // What this user changes in the register, on any session of the program, is kept under
    // the login's user name.
    services::startHistorySession(QXSELECT, LOZINKE->KORIME.clipped());
    // Each name is started or run only when it is registered in the window catalog.
    shell::startIfRegistered("KARTICE", 50000); // silently skipped until it is built
    shell::runIfRegistered("DODAJPRAZNIKE");
    shell::runIfRegistered("DODAJKATEGORIJEPRIZNANJA");
    shell::runIfRegistered("DODAJZUPANIJE");
}

} // namespace

bool ULAZ() {
    addDefaultUserToEmptyTable();
    // Both guards are created before the dialog and last until ULAZ returns.
    shell::TableUse selects(QXSELECT);
    shell::TableUse users(LOZINKE);
    shell::upgradeUsersTable();
    // The record starts empty, so the dialog opens with blank name and display-name fields.
    LOZINKE.clear();

    rt::String<20> password;
    Window w("Ulaz u program", {0, 0, 280, 150}, WindowKind::Dialog);
    w.setSystemMenu(false);
    auto& name = w.entry("@s100", "?LOZ:KORIME")
                     .at(96, 62, 120, 11)
                     .use(bind(LOZINKE->KORIME, "LOZ:KORIME"));
    auto& passwordEntry = w.entry("@s20", "?LOZ:LOZINKA")
                              .at(96, 78, 120, 11)
                              .use(bind(password, "LOZ:LOZINKA"))
                              .setPassword();
    auto& enter = w.button("Ulaz").at(224, 62, 48, 27).setDefault();
    w.box().at(6, 6, 268, 44);
    w.image("VUZ.jpg").at(10, 10, 40, 36);
    w.string("S O L V A R A").at(60, 20, 150, 14).setFont({"Verdana", 14, {}, 700});
    auto& server = w.button("", "?PodesiServer").at(244, 16, 24, 20);
    server.setTip("Podesi server").setIcon("SERVER.png");
    w.box().at(6, 54, 268, 52);
    w.image("").at(10, 62, 20, 20);
    w.prompt(cp("Korisničko ime:")).at(36, 62, 58, 11);
    w.prompt("Lozinka:").at(36, 78, 58, 11);
    w.string("").setEquate("?LOZ:NAZIV").at(36, 94, 236, 10).use(bind(LOZINKE->NAZIV, "LOZ:NAZIV"));
    w.image("").at(6, 112, 30, 30);
    auto& leave = w.button("Izlaz").at(224, 118, 48, 14);
    auto& convert = w.button("Konv.").at(170, 118, 48, 14);

    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    w.select(name.id());
    bool loggedIn = false;
    while (auto event = w.nextEvent()) {
        if (keys.TAKEEVENT()) {
            continue;
        }
        if (event->kind == EventKind::Rejected) {
            beep(sound::error);
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        // Leaving the password entry looks the user up. When that fails, the typed name is put
        // back and NAZIV blanked, so no earlier user's display name stays shown.
        if (event->control == passwordEntry.id()) {
            const std::string typedName = LOZINKE->KORIME.str();
            if (!shell::findUser(typedName, password.view())) {
                LOZINKE->KORIME = typedName;
                LOZINKE->NAZIV = "";
            }
        } else if (event->control == enter.id()) {
            // The lookup is repeated with the current name and password, so the "Ulaz" button
            // works even when the password entry was never accepted.
            if (shell::findUser(LOZINKE->KORIME.view(), password.view())) {
                afterLogin();
                loggedIn = true;
                w.close();
            } else {
                message(cp("Ne postoji djelatnik s navedenim podacima!|Molim pokušajte ponovno!"),
                        "Kontrola Ulaza", Icon::Stop);
                // A failed login clears the record and the password and puts the focus back on the
                // name.
                LOZINKE.clear();
                password = "";
                w.select(name.id());
            }
        } else if (event->control == server.id()) {
            PODESISERVER();
        } else if (event->control == leave.id()) {
            if (message(cp("Želite li izaći iz programa?"), "Izlaz", Icon::Question,
                        "---DA---|---NE---") == 1) {
                // The program ends only on the first answer ("---DA---").
                rt::endProgram();
            }
        } else if (event->control == convert.id()) {
            shell::convertSchema();
        }
    }
    // False when the window closed in any other way than a successful "Ulaz".
    return loggedIn;
}
