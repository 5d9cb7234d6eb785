/*
 * Builds a window with nine correction buttons over the five tables the jobs use, then runs its
 * event loop until the window closes. Each button's control id maps to a job number. An accepted
 * button asks that job's question, and only the first answer runs the job through
 * runBatchCorrection, whose progress redraws the window at each step. The job's result text is
 * then shown in a message box, and the loop waits for the next button.
 */
#include "donations/upkeep/batch_corrections.h"

#include "donations/upkeep/batch_corrections_jobs.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/table_use.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace rt::ui;

// Captions, questions and button texts are written here in UTF-8 and converted to CP1250 before
// the UI gets them.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

struct Correction {
    std::string_view caption;
    std::string_view question;
    std::string_view buttons;
};

// Jobs 1 to 9 in the order of the window.
const std::vector<Correction>& corrections() {
    // The texts are literals held by string_view, so the static list and its views stay valid for
    // the whole run.
    static const std::vector<Correction> all{
        {"Poništi broj davanja u programu", "Da li želite ažurirati stanja?",
         "---DA---| ---NE--- "},
        {"Ažuriraj datum zadnjeg davanja i zabranu davanja", "Da li želite ažurirati stanja?",
         "---DA---| ---NE--- "},
        {"Ažuriraj dosadašnja priznanja", "Da li želite ažurirati priznanja?",
         "---DA---| ---NE---"},
        {"Korigiraj naziv naselja s obzirom na id", "Da li želite ažurirati nazive naselja?",
         "---DA---| ---NE---"},
        {"Poništi e-mail", "Da li želite poništiti mail-ove?", "---DA---| ---NE---"},
        {"Upiši XX na priznanja na kojima nema uvjeta", "Da li želite ažurirati priznanja?",
         "---DA---| ---NE---"},
        {"Nadopiši priznanja sa XX za one koja nedostaju", "Da li želite ažurirati priznanja?",
         "---DA---| ---NE---"},
        // Moves dates by a whole century: it asks like the others.
        {"Ažuriraj datum u evidenciji. >01.01.2020. godina-100",
         "Da li želite ažurirati datume u evidenciji kasnije od današnjeg dana?",
         "---DA---| ---NE---"},
        {"Korigiraj broj davanja i kartice. Svaka kartica se umanjuje za 1",
         "Da li želite ažurirati stanja?", "---DA---| ---NE--- "},
    };
    return all;
}

} // namespace

void DODATNEKOREKCIJE() {
    std::vector<std::unique_ptr<shell::TableUse>> tables;
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &NASELJA}) {
        tables.push_back(std::make_unique<shell::TableUse>(*table));
    }
    donations::BatchProgress progress;
    Window w("Dodatne korekcije", {0, 0, 260, 224});
    w.setSystemMenu(true);
    std::map<int, int> jobs;
    const auto& all = corrections();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Buttons stack 20 units apart from y 8: the ninth (i 8) sits at 168 and ends at 184,
        // above the bar at 196.
        auto& b = w.button(cp(all[i].caption)).at(8, 8 + static_cast<int>(i) * 20, 244, 16);
        // Job numbers start at 1, so the map's value minus 1 indexes the list again when a button
        // is pressed.
        jobs[b.id()] = static_cast<int>(i) + 1;
    }
    w.progress(0, 100, "?L:PROGRES").at(8, 196, 244, 12).use(bind(progress.percent, "L:PROGRES"));
    // The callback holds the window by reference; it is called only while a job runs inside this
    // loop, while the window still exists.
    progress.redisplay = [&w] { w.display(); };
    w.open();
    while (auto event = w.nextEvent()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        const auto found = jobs.find(event->control);
        if (found == jobs.end()) {
            continue;
        }
        const Correction& c = all[static_cast<std::size_t>(found->second - 1)];
        const int answer = message(cp(c.question), "Upozorenje", Icon::Exclamation, cp(c.buttons));
        // Answer 2, the question's second button, ends the whole window, not just this job; any
        // answer but 1 or 2 returns to the loop.
        if (answer == 2) {
            w.close();
            break;
        }
        if (answer != 1) {
            continue;
        }
        const std::string result = donations::runBatchCorrection(found->second, progress);
        w.display();
        message(result);
    }
    rt::GLOBALRESPONSE = 2;
}
