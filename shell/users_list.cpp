#include "shell/users_list.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/window.h"
#include "shell/datamodel_tables.h"
#include "shell/passwords.h"
#include "shell/services/enter_by_tab.h"
#include "shell/services/referential_integrity.h"
#include "shell/services/standard_warning.h"
#include "shell/table_use.h"
#include "shell/users.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace rt::ui;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

constexpr int requestInsert = 1;
constexpr int requestChange = 2;
constexpr int requestDelete = 3;
constexpr int requestView = 6;
constexpr int completed = 1;
constexpr int cancelled = 2;

// ---- the list ---------------------------------------------------------------------------

enum class UserOrder { ById = 2, ByName = 1 };

std::vector<LozinkeRecord> readUsers(UserOrder order) {
    std::vector<LozinkeRecord> users;
    if (!LOZINKE.set(order == UserOrder::ById ? LOZ_KID : LOZ_KKORLOZ)) {
        return users;
    }
    while (LOZINKE.next()) {
        users.push_back(LOZINKE.record());
    }
    if (rt::errorCode() != 33 && rt::errorCode() != 0) {
        STANDARDWARNING(35, "lozinke");
    }
    return users;
}

ListRow rowOf(const LozinkeRecord& user) {
    ListRow row;
    row.cell(std::string(rt::trim(rt::format(static_cast<long long>(user.ID), "@n_13"))))
        .cell(user.KORIME.clipped())
        .cell(user.NAZIV.clipped());
    return row;
}

// Whether the user's key in this order begins at or after the typed character (the step
// locator: the first such row is selected).
bool atOrAfter(const LozinkeRecord& user, UserOrder order, char typed) {
    if (order == UserOrder::ById) {
        const std::string id = rt::numberText(user.ID);
        return !id.empty() && id.front() >= typed;
    }
    const std::string name = rt::upper(rt::clip(user.KORIME.view()));
    return !name.empty() && static_cast<unsigned char>(name.front()) >=
                                static_cast<unsigned char>(rt::upperChar(typed));
}

// Calls the form for a request on the selected user (or a cleared buffer for an insert) and
// answers the form's response.
int callForm(int request, const LozinkeRecord* selected) {
    LOZINKE.clear();
    if (selected != nullptr) {
        // The form and the integrity procedures work on the row as it is read now.
        LOZINKE->ID = selected->ID;
        if (!LOZINKE.get(LOZ_KID)) {
            STANDARDWARNING(35, "lozinke");
            return cancelled;
        }
    }
    rt::GLOBALREQUEST = request;
    LOZINKEUNOS();
    return rt::GLOBALRESPONSE;
}

// ---- the form ---------------------------------------------------------------------------

bool sameUser(const LozinkeRecord& a, const LozinkeRecord& b) {
    return a.ID == b.ID && a.KORIME == b.KORIME && a.LOZINKA == b.LOZINKA && a.NAZIV == b.NAZIV;
}

// Reserves a new row numbered after the highest one; false when the user gives up.
bool reserveUser(LozinkeRecord& saved) {
    for (;;) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::uint32_t next = 1;
            if (LOZINKE.set(LOZ_KID) && LOZINKE.previous()) {
                next = LOZINKE->ID + 1;
            } else if (rt::errorCode() != 33) {
                STANDARDWARNING(35, "lozinke");
                return false;
            }
            LOZINKE.record() = saved;
            LOZINKE->ID = next;
            saved = LOZINKE.record();
            if (LOZINKE.add()) {
                return true;
            }
        }
        if (STANDARDWARNING(25) != button::retry) {
            return false;
        }
    }
}

bool deleteUser() {
    if (STANDARDWARNING(32) != button::ok) {
        return false;
    }
    for (;;) {
        {
            const WaitCursor busy;
            if (RIDELETE_LOZINKE() == 0) {
                return true;
            }
        }
        if (STANDARDWARNING(18) != button::yes) {
            return false;
        }
    }
}

} // namespace

void LOZINKEUNOS() {
    const int request = rt::GLOBALREQUEST;
    rt::GLOBALREQUEST = 0;
    rt::GLOBALRESPONSE = 0;
    int response = cancelled;
    shell::TableUse selects(QXSELECT);
    shell::TableUse users(LOZINKE, 1);

    RISNAP_LOZINKE();
    LozinkeRecord saved = LOZINKE.record();
    if (request == requestDelete) {
        rt::GLOBALRESPONSE = deleteUser() ? completed : cancelled;
        return;
    }
    if (request == requestInsert && !reserveUser(saved)) {
        rt::GLOBALRESPONSE = cancelled;
        return;
    }

    rt::String<20> typedPassword;
    const char* caption = request == requestInsert   ? "Unos"
                          : request == requestChange ? "Promjena"
                                                     : "Pregled";
    Window w(cp("Unos podataka u datoteku: Lozinke"), {0, 0, 260, 110}, WindowKind::Dialog);
    w.setCaption(caption); // the request: "Unos", "Promjena" or "Pregled"
    w.prompt("id:").at(8, 8, 70, 10);
    auto& id = w.entry("@n_13", "?LOZ:ID").at(82, 8, 60, 10).use(bind(LOZINKE->ID, "LOZ:ID"));
    id.setSkip();
    w.prompt(cp("Korisničko Ime:")).at(8, 22, 70, 10);
    w.entry("@s100", "?LOZ:KORIME").at(82, 22, 170, 10).use(bind(LOZINKE->KORIME, "LOZ:KORIME"));
    w.prompt("Lozinka:").at(8, 36, 70, 10);
    w.entry("@s20", "?LOZ:LOZINKA")
        .at(82, 36, 90, 10)
        .use(bind(typedPassword, "LOZ:LOZINKA"))
        .setPassword();
    w.prompt("Naziv djelatnika:").at(8, 50, 70, 10);
    w.entry("@s100", "?LOZ:NAZIV").at(82, 50, 170, 10).use(bind(LOZINKE->NAZIV, "LOZ:NAZIV"));
    auto& save = w.button("&Spremi").at(120, 80, 60, 14).setDefault();
    save.setTip("Upisuje podatke i zatvara prozor").setStatusText("Potvrda podataka");
    auto& cancel = w.button("&Odustani").at(186, 80, 60, 14);
    cancel.setTip("Odustaje od upisa").setStatusText("Odustajanje od unosa");

    const auto firstField = [&] { w.select(w.idOf("?LOZ:KORIME")); };
    const auto changed = [&] {
        return !sameUser(LOZINKE.record(), saved) || !rt::clip(typedPassword.view()).empty();
    };
    // The row as it is to be written: the typed password hashed (an insert always, a change
    // only when one was typed).
    const auto withPassword = [&] {
        if (request == requestInsert || !rt::clip(typedPassword.view()).empty()) {
            LOZINKE->LOZINKA = shell::hashPassword(shell::userPasswordForm(typedPassword.view()));
        }
    };
    bool done = false;

    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(0);
    firstField();
    while (auto event = w.nextEvent()) {
        if (keys.TAKEEVENT()) {
            continue;
        }
        if (event->kind == EventKind::Rejected) {
            beep();
            w.select(event->control);
            w.display(event->control);
            continue;
        }
        if (event->kind == EventKind::CloseWindow) {
            if (!done && request != requestView && changed() && STANDARDWARNING(23) == button::no) {
                w.cycle();
                firstField();
            }
            continue;
        }
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == cancel.id()) {
            w.post(EventKind::CloseWindow);
        } else if (event->control == save.id() && request != requestView) {
            if (w.validateAll() != 0) {
                continue;
            }
            if (shell::userWithPasswordExists(LOZINKE->KORIME.view(), typedPassword.view(),
                                              LOZINKE->ID) &&
                (request == requestInsert || !rt::clip(typedPassword.view()).empty())) {
                STANDARDWARNING(24, "LOZ:KKorLoz");
                firstField();
                continue;
            }
            if (request == requestInsert) {
                withPassword();
                if (LOZINKE.put()) {
                    done = true;
                } else if (rt::errorCode() == 40) {
                    STANDARDWARNING(24, "LOZ:KId");
                    firstField();
                } else {
                    STANDARDWARNING(14);
                    firstField();
                }
            } else {
                withPassword();
                for (;;) {
                    const WaitCursor busy;
                    const int result = sameUser(LOZINKE.record(), saved) ? 0 : RIUPDATE_LOZINKE(1);
                    if (result == 0) {
                        done = true;
                    } else if (result == 1) {
                        const int answer = STANDARDWARNING(16);
                        if (answer == button::yes) {
                            continue;
                        }
                        if (answer == button::no) {
                            w.post(EventKind::CloseWindow);
                        } else {
                            firstField();
                        }
                    } else {
                        firstField();
                    }
                    break;
                }
            }
            if (done) {
                response = completed;
                w.close();
            }
        }
    }
    if (request == requestInsert && !done) {
        // A cancelled insert takes its reserved row away again.
        LOZINKE.record() = saved;
        if (LOZINKE.get(LOZ_KID)) {
            LOZINKE.erase();
        }
    }
    rt::GLOBALRESPONSE = response;
}

void LOZINKE_BROWSE() {
    shell::TableUse selects(QXSELECT);
    shell::TableUse users(LOZINKE, 1);
    if (LOZINKE.records() == 0) {
        shell::widenPasswordColumn();
        if (!shell::addDefaultUser()) {
            message(rt::numberText(rt::errorCode()) + " -lozinke- " + rt::errorText());
        }
    }
    shell::upgradeUsersTable();

    UserOrder order = UserOrder::ById;
    std::vector<LozinkeRecord> rows = readUsers(order);
    int selected = rows.empty() ? 0 : 1;

    Window w("Pregled datoteke: Lozinke file", {0, 0, 330, 190}, WindowKind::MdiChild);
    auto& sheet = w.sheet("?CURRENTTAB").at(4, 4, 322, 150);
    w.tab("ID", sheet.id());
    w.tab("Korisnik", sheet.id());
    auto& list = w.list("?Browse:1").at(8, 22, 314, 126);
    list.addColumn({"id", 40, "@n_13", Align::Right, Align::Left});
    list.addColumn({cp("Korisničko ime"), 120, "@s100"});
    list.addColumn({"Naziv", -1, "@s100"});
    list.setFrom(recordsSource(rows, rowOf)).setVScroll(true).alertCharacters();
    for (const int key :
         {key::mouseLeft2, key::insert, key::del, key::ctrlEnter, key::mouseRight, key::apps}) {
        list.alert(key);
    }
    auto& view = w.button("&Pregled").at(60, 160, 60, 14);
    view.setTip("Pregled sloga").setStatusText("Pogled");
    auto& insert = w.button("&Unos").at(126, 160, 60, 14);
    insert.setTip("Unos novog sloga").setStatusText("Unos novog sloga");
    auto& change = w.button("&Promjena").at(192, 160, 60, 14);
    change.setTip("Promjena").setStatusText("Promjena podataka");
    auto& remove = w.button("&Brisanje").at(258, 160, 60, 14);
    remove.setTip("Prisanje selektiranog podatka").setStatusText("Brisanje");

    // Refills the list in the current order and selects the row of `id` (else the row at
    // the same place, else the last one).
    const auto refill = [&](std::uint32_t id) {
        rows = readUsers(order);
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const LozinkeRecord& r) { return r.ID == id; });
        if (found != rows.end()) {
            selected = static_cast<int>(found - rows.begin()) + 1;
        } else {
            selected = std::min(selected, static_cast<int>(rows.size()));
        }
        if (selected == 0 && !rows.empty()) {
            selected = 1;
        }
        list.refreshRows().setSelected(selected);
        for (Control* button : {&view, &change, &remove}) {
            button->enable(!rows.empty());
        }
    };
    const auto current = [&]() -> const LozinkeRecord* {
        return selected >= 1 && selected <= static_cast<int>(rows.size()) ? &rows[selected - 1]
                                                                          : nullptr;
    };
    const auto act = [&](int request) {
        const LozinkeRecord* row = current();
        if (request != requestInsert && row == nullptr) {
            return;
        }
        const std::uint32_t before = row != nullptr ? row->ID : 0;
        const int answer = callForm(request, request == requestInsert ? nullptr : row);
        refill(answer == completed && request != requestDelete ? LOZINKE->ID : before);
    };

    ENTERBYTABCLASS keys;
    w.open();
    keys.INIT(1);
    refill(rows.empty() ? 0 : rows.front().ID);
    w.select(list.id());
    while (auto event = w.nextEvent()) {
        if (keys.TAKEEVENT()) {
            continue;
        }
        switch (event->kind) {
        case EventKind::NewSelection:
            if (event->control == sheet.id()) {
                const LozinkeRecord* row = current();
                order = sheet.choice() == 1 ? UserOrder::ById : UserOrder::ByName;
                refill(row != nullptr ? row->ID : 0);
            } else if (event->control == list.id()) {
                selected = list.selected();
            }
            break;
        case EventKind::AlertKey:
            if (event->control != list.id()) {
                break;
            }
            if (event->key == key::mouseLeft2 || event->key == key::ctrlEnter) {
                act(requestChange);
            } else if (event->key == key::insert) {
                act(requestInsert);
            } else if (event->key == key::del) {
                act(requestDelete);
            } else if (event->key == key::mouseRight || event->key == key::apps) {
                const std::string items = rows.empty() ? "&Unos|~&Promjena|~&Brisanje|-|~&Pregled"
                                                       : "&Unos|&Promjena|&Brisanje|-|&Pregled";
                static constexpr int requests[] = {0, requestInsert, requestChange, requestDelete,
                                                   requestView};
                if (const int choice = popup(items); choice >= 1 && choice <= 4) {
                    act(requests[choice]);
                }
            } else if (event->character != 0) {
                const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                    return atOrAfter(r, order, event->character);
                });
                if (found != rows.end()) {
                    selected = static_cast<int>(found - rows.begin()) + 1;
                    list.setSelected(selected);
                }
            }
            break;
        case EventKind::Accepted:
            if (event->control == view.id()) {
                act(requestView);
            } else if (event->control == insert.id()) {
                act(requestInsert);
            } else if (event->control == change.id()) {
                act(requestChange);
            } else if (event->control == remove.id()) {
                act(requestDelete);
            }
            break;
        case EventKind::GainFocus: {
            const LozinkeRecord* row = current();
            refill(row != nullptr ? row->ID : 0);
            break;
        }
        default:
            break;
        }
    }
}
