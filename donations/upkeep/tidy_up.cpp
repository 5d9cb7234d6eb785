/*
 * Builds the tidy-up window and runs its jobs on the thread that calls it. It puts the five
 * register tables in use, lays out one button per entry of a static job table, and binds the
 * progress count and the current donor and organisation fields to display strings. A button press
 * is mapped back through its control id to its job entry. If the entry has a question, the user
 * must confirm before the job runs. runTidyUpJob then runs the job on the shared progress object,
 * whose redisplay hook refreshes the window, and the job's result goes into a message box.
 */
#include "donations/upkeep/tidy_up.h"

#include "donations/upkeep/tidy_up_jobs.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/table_use.h"
#include "services/messages/deletion_question.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace rt::ui;
using donations::TidyUpJob;

// Captions and questions are written here in UTF-8 and converted to the program's code page before
// any window or dialog sees them.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// One button of the window. An empty question means the job starts at once, without a dialog.
struct JobButton {
    std::string_view caption;
    TidyUpJob job;
    std::string_view question; // asked before a job that deletes
};

// In the order of the window: the first column, then the second.
const std::vector<JobButton>& jobButtons() {
    // Function-local static, so the entries keep fixed addresses for the id map that KOREKCIJE
    // builds. Of the nine entries, only jobs 1, 6 and 5 (the deleting ones) carry a question.
    static const std::vector<JobButton> buttons{
        {"1. Izbriši davatelje koji nemaju karticu u evidenciji", TidyUpJob::Job1,
         "Da li želite obrisati davatelje koji nemaju karticu u evidenciji?"},
        {"4. Spoji krvnu grupu i rh faktor/Isprazni rh faktor", TidyUpJob::Job4, {}},
        {"6. Izbriši prebivališta koja nemaju davatelja", TidyUpJob::Job6,
         "Da li želite obrisati prebivališta koja nemaju davatelja?"},
        {"7.1. Prekontroliraj da li je nešto krivo obrisano", TidyUpJob::Job7_1, {}},
        {"2. Upiši u davatelja organizaciju s obzirom na evidenciju", TidyUpJob::Job2, {}},
        {"3. Dodaj šifru prebivališta davatelju prema mjestu", TidyUpJob::Job3, {}},
        {"5. Izbriši organizacije koje nemaju davatelja", TidyUpJob::Job5,
         "Da li želite obrisati organizacije koje nemaju davatelja?"},
        {"5.1. Prekonotroliraj da li je nešto krivo obrisano", TidyUpJob::Job5_1, {}},
        {"1.1 Prekonotroliraj da li je netko krivo obrisan", TidyUpJob::Job1_1, {}},
    };
    return buttons;
}

// True at once for an empty question. Otherwise it answers with the deletion dialog's result,
// whose two buttons are given as "---DA---" and "---NE---" separated by a bar.
bool confirmed(std::string_view question) {
    return question.empty() || services::deletionConfirmed(cp(question), "Upozorenje",
                                                           Icon::Exclamation, "---DA---| ---NE---");
}

} // namespace

void KOREKCIJE() {
    // The TableUse objects live in this vector until the function returns, so all five tables stay
    // in use while the window is open.
    std::vector<std::unique_ptr<shell::TableUse>> tables;
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &NASELJA, &ORGANIZACIJE}) {
        tables.push_back(std::make_unique<shell::TableUse>(*table));
    }
    donations::TidyUpProgress progress;
    Window w(cp("Sređivanje i spajanje podataka"), {0, 0, 420, 170});
    w.setSystemMenu(true);
    std::map<int, const JobButton*> jobs;
    const auto& buttons = jobButtons();
    // Five buttons per column: entry i goes to column i/5 and row i%5. For example, i = 5 (job 3)
    // lands at x = 8 + 206 = 214, y = 8, and i = 8 (job 1.1) at x = 214, y = 8 + 3*18 = 62. The
    // second column holds four buttons.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int column = static_cast<int>(i / 5);
        const int row = static_cast<int>(i % 5);
        auto& b = w.button(cp(buttons[i].caption)).at(8 + column * 206, 8 + row * 18, 200, 14);
        // Control ids map to pointers into the static table, which outlives the window and this
        // map.
        jobs[b.id()] = &buttons[i];
    }
    w.prompt("Broj:").at(8, 104, 40, 10);
    // Shows progress.count, which runTidyUpJob zeroes before each job and counted() raises after
    // each counted row.
    w.string("").at(50, 104, 60, 10).use(bind(progress.count, "RBR"));
    w.prompt("Davatelj:").at(8, 118, 40, 10);
    w.string("").at(50, 118, 150, 10).use(bind(DAVATELJI->PREZIME, "DA:PREZIME"));
    w.string("").at(204, 118, 150, 10).use(bind(DAVATELJI->IME, "DA:IME"));
    w.prompt("Organizacija:").at(8, 132, 40, 10);
    w.string("").at(50, 132, 150, 10).use(bind(ORGANIZACIJE->NAZIV, "ORG:NAZIV"));
    w.string("").at(204, 132, 150, 10).use(bind(ORGANIZACIJE->MJESTO, "ORG:MJESTO"));
    // Lets a job refresh the bound fields while it runs, after each row it counts or reports.
    progress.redisplay = [&w] { w.display(); };
    w.open();
    while (auto event = w.nextEvent()) {
        // Only accepted events start a job; every other event is passed over.
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        const auto found = jobs.find(event->control);
        // A control that is not a job button, or a question answered no, leaves the window waiting
        // for the next event.
        if (found == jobs.end() || !confirmed(found->second->question)) {
            continue;
        }
        const std::string result = donations::runTidyUpJob(found->second->job, progress);
        // Redisplays once more, so the final count and the last row read are visible behind the
        // result message.
        w.display();
        message(result);
    }
    // Set only after nextEvent yields no more events, that is, once the window's event loop has
    // ended.
    rt::GLOBALRESPONSE = 2;
}
