#include "shell/users_list.h"

#include "pattern/browse.h"
#include "pattern/form.h"
#include "pattern/record_image.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/table_use.h"
#include "services/messages/standard_warning.h"
#include "shell/passwords.h"
#include "shell/users.h"

#include <memory>

namespace shell {

using namespace pattern;

namespace {

using rt::ui::EventKind;

constexpr int ditto = rt::ui::key::ctrl + 'H';
constexpr int byUserOrder = 1; // the tab "Korisnik"

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// What the password entry of one run of the form holds: the typed password, never the
// stored hash.
struct TypedPassword {
    rt::String<20> text; // LOZ:LOZINKA as typed
    int control = 0;

    bool empty() const { return rt::clip(text.view()).empty(); }
};

// Whether the save is to store a (new) password: an insert always, a change only when one
// was typed.
bool storesPassword(const Form& form, const TypedPassword& typed) {
    return form.request() == insertRecord || !typed.empty();
}

} // namespace

BrowseConfig userList() {
    return {
        .caption = "Pregled datoteke: Lozinke file",
        .listStatus = "Pregled datoteke lozinke file",
        .table = &LOZINKE,
        // No password column: passwords are stored as hashes and are not shown. The number
        // reads as it is (at most 13 digits), without the picture's padding.
        .columns = {{.header = "id", .field = "LOZ:ID", .width = 40, .align = right},
                    {.header = cp("Korisničko ime"),
                     .field = "LOZ:KORIME",
                     .picture = "@s100",
                     .width = 120},
                    {.header = "Naziv", .field = "LOZ:NAZIV", .picture = "@s100"}},
        .orders = {{.tab = "ID", .number = 2, .key = LOZ_KID.index, .locator = LocatorKind::Step},
                   {.tab = "Korisnik",
                    .number = byUserOrder,
                    .key = LOZ_KKORLOZ.index,
                    .locator = LocatorKind::Step}},
        .form = LOZINKEUNOS,
        .enterByTab = true,
        .windowRect = {0, 0, 330, 190},
        .listRect = {4, 20, 322, 126},
        .takeEvent =
            [](Browse& browse, const rt::ui::Event& e) {
                // The user order's key holds the password hash after the name: a located name
                // starts with a blank password, so that the list finds its first row of that
                // name.
                if (e.kind == EventKind::AlertKey && e.control == browse.list().id() &&
                    e.character != 0 && browse.sortOrder() == byUserOrder) {
                    LOZINKE->LOZINKA = "";
                }
                return false;
            },
    };
}

FormConfig userForm() {
    // The password entry shows and takes the typed password only; the record buffer keeps
    // the stored hash until a save replaces it.
    const auto typed = std::make_shared<TypedPassword>();
    return {
        .name = "LOZINKEUNOS",
        .caption = "Unos podataka u datoteku: Lozinke",
        .table = &LOZINKE,
        .otherTables = {{&QXSELECT, 1}},
        .fields =
            {{.prompt = "id:", .field = "LOZ:ID", .picture = "@n_13", .skip = true, .width = 60},
             {.prompt = cp("Korisničko Ime:"),
              .field = "LOZ:KORIME",
              .picture = "@s100",
              .width = 170},
             {.prompt = "Lozinka:", .field = "LOZ:LOZINKA", .picture = "@s20", .width = 90},
             {.prompt = "Naziv djelatnika:",
              .field = "LOZ:NAZIV",
              .picture = "@s100",
              .width = 170}},
        .numberField = "LOZ:ID",
        .uniqueKeys = {{LOZ_KID.index, "LOZ:KId"}, {LOZ_KKORLOZ.index, "LOZ:KKorLoz"}},
        .windowRect = {0, 0, 270, 110},
        .addControls =
            [typed](Form& form, rt::ui::Window& w) {
                // The entries answer to the names of their fields ("?LOZ:KORIME").
                for (const auto& f : form.config().fields) {
                    w.control(form.controlOf(f.field)).setEquate("?" + f.field);
                }
                typed->control = form.controlOf("LOZ:LOZINKA");
                w.control(typed->control)
                    .use(rt::ui::bind(typed->text, "LOZ:LOZINKA"))
                    .setPassword();
            },
        .takeEvent =
            [typed](Form& form, const rt::ui::Event& e) {
                if (e.kind == EventKind::AlertKey && e.key == ditto &&
                    e.control == typed->control) {
                    return true; // a stored hash is never copied into the entry
                }
                // Only a password typed and not yet saved: the record buffer does not show the
                // change, so the question whether to give it up is asked here.
                if (e.kind == EventKind::CloseWindow && form.request() != viewRecord &&
                    !typed->empty() && sameRecord(form.table(), form.savedRecord())) {
                    if (STANDARDWARNING(23) != rt::ui::button::yes) {
                        form.selectFirstField();
                        form.window().cycle();
                        return true;
                    }
                }
                return false;
            },
        .checkBeforeSave =
            [typed](Form& form) {
                if (!storesPassword(form, *typed)) {
                    return true;
                }
                if (userWithPasswordExists(LOZINKE->KORIME.view(), typed->text.view(),
                                           LOZINKE->ID)) {
                    STANDARDWARNING(24, "LOZ:KKorLoz");
                    form.selectFirstField();
                    return false;
                }
                LOZINKE->LOZINKA = hashPassword(userPasswordForm(typed->text.view()));
                return true;
            },
    };
}

} // namespace shell

void LOZINKE_BROWSE() {
    // The table is made ready before the list reads it: never empty, never of the older
    // layout.
    const shell::TableUse selects(QXSELECT);
    const shell::TableUse users(LOZINKE, 1);
    if (LOZINKE.records() == 0) {
        shell::widenPasswordColumn();
        if (!shell::addDefaultUser()) {
            rt::ui::message(shell::defaultUserFailureText());
        }
    }
    shell::upgradeUsersTable();
    pattern::Browse(shell::userList()).run();
}

void LOZINKEUNOS() {
    pattern::Form(shell::userForm()).run();
}
