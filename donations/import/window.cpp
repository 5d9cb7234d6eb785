/*
 * Builds a browse over the staging table PODCSV in which rows are read in from a CSV file or a
 * spreadsheet range, checked by a control pass, completed with missing reference data and finally
 * posted. One ImportState, shared by the callbacks of the browse configuration, holds the values
 * bound to the entries, the ids of the added controls, the totals and the spreadsheet automation
 * objects. addControls records each button's id, and takeEvent matches the accepted control
 * against those ids and hands it to one action function. Most actions end by recounting the totals
 * and refreshing the list. Any change to the staged rows hides the posting button until a control
 * pass comes out clean.
 */
#include "donations/import/window.h"

#include "donations/import/completion.h"
#include "donations/import/control.h"
#include "donations/import/posting.h"
#include "donations/import/reading.h"
#include "donations/import/row_form.h"
#include "pattern/browse.h"
#include "pattern/field_binding.h"
#include "pattern/requests.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/report/progress.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/standard_dialogs.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_session.h"
#include "services/messages/connection_lost.h"
#include "services/messages/deletion_question.h"
#include "services/office/msexcel_class.h"
#include "services/office/window_ole_host.h"
#include "services/preview/report_progress.h"

#include <fstream>
#include <memory>

namespace donations {

namespace {

using pattern::Browse;
using rt::ui::Color;
using rt::ui::Event;
using rt::ui::EventKind;
using rt::ui::Icon;

// Every literal with Croatian letters goes through this before it reaches a message, prompt or
// caption, because the window shows CP1250 text while the source holds UTF-8.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// What one import window keeps besides the list.
struct ImportState {
    rt::String<222> csvPath;      // LOC:DAT
    rt::String<222> sheetPath;    // LOC:DAT_EXCEL
    std::int32_t fromRow = 0;     // L:ODREDA
    std::int32_t toRow = 0;       // L:DOREDA
    std::uint8_t sheetNumber = 0; // L:SHEETNUMBER
    std::int32_t progress = 0;    // L:X
    std::int32_t rows = 0;        // L:BROJZAPISA
    std::int32_t correct = 0;     // LOC:ISPRAVNIH
    std::int32_t faulty = 0;      // LOC:NEISPRAVNIJ
    // Control ids, set by addControls; they stay 0 until then, and takeEvent ignores events whose
    // control is 0, so an unset id never matches.
    int csvPick = 0;
    int csvRead = 0;
    int teach = 0;
    int sheetPick = 0;
    int sheetRead = 0;
    int carriedCounts = 0;
    int recordCounts = 0;
    int empty = 0;
    int control = 0;
    int complete = 0;
    int post = 0;
    int progressText = 0;
    int ole = 0;
    // Made on the first spreadsheet read and kept in the state, so later reads reuse the same host
    // and Excel object.
    std::unique_ptr<vomar::office::WindowOleHost> host;
    std::unique_ptr<vomar::office::MSEXCELCLASS> excel;
    bool edited = false; // a row was saved or deleted in the row form
};

// The progress of one long step: the window's counter L:X and a progress window with its
// cancel button.
class StepProgress {
public:
    // total is the progress window's range; the counter is reset so every long step starts again
    // from 0.
    StepProgress(Browse& browse, ImportState& state, long long total, std::string caption)
        : browse_(browse), state_(state), progress_(total), window_(progress_, std::move(caption)) {
        state_.progress = 0;
    }

    // Each call bumps the counter, advances the progress and redisplays only the counter's
    // control, then returns what the progress window's update gives, which is how the cancel
    // button reaches the step's caller. The lambda captures this object, so it must not be called
    // after the StepProgress is gone.
    ReadStep step() {
        return [this] {
            ++state_.progress;
            progress_.advance();
            browse_.window().display(state_.progressText);
            return window_.update();
        };
    }

private:
    Browse& browse_;
    ImportState& state_;
    rt::report::Progress progress_;
    services::ReportProgressWindow window_;
};

// Hiding and disabling go together; takeEvent also checks the hidden state before it posts.
void showPosting(Browse& browse, const ImportState& state, bool offered) {
    auto& post = browse.window().control(state.post);
    post.hide(!offered);
    post.enable(offered);
}

// Only copies the staging totals into the bound fields; nothing is redisplayed here.
void countTotals(ImportState& state) {
    const StagingTotals totals = stagingTotals();
    state.rows = totals.rows;
    state.correct = totals.correct;
    state.faulty = totals.faulty;
}

// The list loaded again, with its totals.
void reload(Browse& browse, ImportState& state) {
    // Totals are counted before the refresh, so the redisplay shows the new numbers together with
    // the new list.
    countTotals(state);
    browse.forceRefresh();
    browse.window().display();
}

// Rows changed: the posting waits for the next control pass.
void rowsChanged(Browse& browse, ImportState& state) {
    // Posting is withdrawn first, so it only comes back after the next clean control pass.
    showPosting(browse, state, false);
    reload(browse, state);
}

// Messages default to the exclamation icon; pass Icon::None for plain results.
void tell(std::string_view text, std::string_view caption = {}, Icon icon = Icon::Exclamation) {
    rt::ui::message(text, caption, icon);
}

// "Ispra&zni podatke": the staged rows cannot be read back once the file is emptied, so the
// button asks first, "NE" the default; "Izbrisano" only once the file is empty.
void emptyStagedRows(Browse& browse, ImportState& state) {
    // Declining leaves the staging table, the counter and the posting button exactly as they were.
    if (!services::deletionConfirmed(cp("Želite li isprazniti učitane podatke?"), "Upit",
                                     Icon::Question)) {
        return;
    }
    // The error is read straight after the emptying and before the list is reloaded, so the
    // message reports the emptying's own error and not whatever the reload leaves behind.
    const bool emptied = emptyStaging();
    const std::string failure =
        emptied ? std::string{} : std::to_string(rt::errorCode()) + " " + rt::errorText();
    // The counter still shows the last step's count, so it is cleared along with the rows.
    state.progress = 0;
    rowsChanged(browse, state);
    if (!emptied) {
        tell(cp("Podaci nisu izbrisani: ") + failure);
        return;
    }
    tell("Izbrisano", {}, Icon::None);
}

// Gives the CSV progress its range. A file that cannot be opened counts 0 lines, because the first
// getline already fails, and a last line without a line break is still counted.
long long linesOf(std::string_view path) {
    std::ifstream in{std::string(rt::trim(path)), std::ios::binary};
    long long lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lines;
    }
    return lines;
}

// Description and pattern alternate, separated by '|'.
constexpr std::string_view sheetFileFilters =
    "Excel|*.xlsx;*.xls;*.csv|XLSX|*.xlsx|XLS|*.xls|CSV|*.csv";

// A cancelled dialog leaves the path as it was; the dialog starts from the trimmed current path.
void choose(Browse& browse, rt::String<222>& path, std::string_view filter) {
    const auto chosen = rt::ui::fileDialog("Choose a File", filter, rt::ui::FileDialogMode::Open,
                                           rt::trim(path.view()));
    if (chosen) {
        path = *chosen;
    }
    browse.window().display();
}

void readCsv(Browse& browse, ImportState& state) {
    // The window is updated first so it repaints before the file checks and the long read start.
    browse.window().update();
    const std::string path(rt::trim(state.csvPath.view()));
    const ListFile file = csvListFile(path);
    if (file != ListFile::Ready) {
        tell(listFileMessage(file, path, false));
        return;
    }
    ReadOutcome outcome;
    {
        // The braces close the progress window before any message is shown, and they end the
        // StepProgress while no step can still be called.
        StepProgress progress(browse, state, linesOf(path), cp("Čitanje CSV datoteke"));
        outcome = readCsvList(path, progress.step());
    }
    // An open error does not stop the flow: the list is still reloaded and the reading summary
    // shown after it.
    if (!outcome.openError.empty()) {
        tell(cp("Greška: ") + outcome.openError);
    }
    for (const auto& failure : outcome.failures) {
        tell(failure);
    }
    rowsChanged(browse, state);
    tell(readingMessage(outcome), "Zapis u CSV", readingIcon(outcome));
}

// Opens the spreadsheet and its sheet; a message and false when it cannot be read.
bool openSheet(Browse& browse, ImportState& state, const std::string& path) {
    // Host and Excel object are made together, so each implies the other from then on.
    if (!state.excel) {
        state.host = std::make_unique<vomar::office::WindowOleHost>(browse.window());
        state.excel = std::make_unique<vomar::office::MSEXCELCLASS>();
    }
    auto& excel = *state.excel;
    // INIT runs on every read and ties Excel to the hidden OLE control, whose id is set by
    // addControls.
    excel.INIT(state.host.get(), state.ole, 1, 1, 1);
    if (!excel.ISRUNNING()) {
        excel.START();
    }
    excel.ACTIVATE();
    // With exceptions off, a failed call only raises the error count, so success is judged by
    // comparing the count with the one taken before. For example, with 3 errors before, a failed
    // OPENFILE gives 4: opened is false, the sheet is not selected, and the count no longer
    // matches.
    excel.SETREPORTEXCEPTION(0);
    const std::size_t before = excel.errorCount();
    excel.OPENFILE(path);
    const bool opened = excel.errorCount() == before;
    if (opened) {
        excel.SELECTSHEET(static_cast<std::int16_t>(state.sheetNumber));
    }
    // The same starting count is used, so an error from either the opening or the sheet selection
    // makes this false.
    const bool sheet = opened && excel.errorCount() == before;
    // Exception reporting is turned back on whether or not the opening succeeded.
    excel.SETREPORTEXCEPTION(1);
    if (!opened) {
        tell(listFileMessage(ListFile::WrongKind, path, true));
    } else if (!sheet) {
        tell(cp("U datoteci nema lista broj ") + std::to_string(state.sheetNumber) + ".|" + path);
    }
    return sheet;
}

void readSheet(Browse& browse, ImportState& state) {
    browse.window().update();
    const std::string path(rt::trim(state.sheetPath.view()));
    const ListFile file = sheetListFile(path);
    if (file != ListFile::Ready) {
        tell(listFileMessage(file, path, true));
        return;
    }
    if (!openSheet(browse, state, path)) {
        return;
    }
    auto& excel = *state.excel;
    // Reads rows first to last across the fixed column range of the sheet.
    const auto cells = [&excel](std::int32_t first, std::int32_t last) {
        return excel.READBLOCK(first, firstSheetColumn, last, lastSheetColumn);
    };
    SheetRows sheet;
    {
        // abs makes a reversed range count the same: rows 1 to 100 and rows 100 to 1 both give 100
        // steps.
        const long long total = std::abs(state.toRow - state.fromRow) + 1;
        StepProgress progress(browse, state, total, "Prijepis iz excel");
        sheet = donations::readSheetIntoStaging(cells, state.fromRow, state.toRow, progress.step());
    }
    // Returning here skips stageSheetRows, so the staged rows are left as they were.
    if (sheet.cancelled) {
        tell(cp("Prijepis je prekinut; podaci za uvoz nisu promijenjeni."), "Prijepis iz excel");
        return;
    }
    if (sheet.rows.empty()) {
        tell(listFileMessage(ListFile::Empty, path, true) + cp("|(redovi ") +
                 std::to_string(state.fromRow) + " - " + std::to_string(state.toRow) + ")",
             "Prijepis iz excel");
        return;
    }
    std::string failure;
    // A staging failure is shown, but the list is still reloaded and the summary still shown.
    if (!stageSheetRows(sheet, failure)) {
        tell(failure);
    }
    rowsChanged(browse, state);
    // The sheet result is copied into a ReadOutcome so that the same summary text and icon as for
    // the CSV reading can be used.
    ReadOutcome outcome;
    outcome.read = sheet.read;
    outcome.staged = static_cast<int>(sheet.rows.size());
    outcome.notes = std::move(sheet.notes);
    outcome.blank = sheet.blank;
    tell(readingMessage(outcome), "Prijepis iz excel", readingIcon(outcome));
}

void controlPass(Browse& browse, ImportState& state) {
    ControlOutcome outcome;
    {
        // PODCSV.records() is taken before the pass starts and becomes the progress range.
        StepProgress progress(browse, state, PODCSV.records(), "Kontrola");
        outcome = controlStagedRows(progress.step());
    }
    // A lost server withdraws posting and skips the pass's result message, leaving only the
    // connection-lost message.
    if (outcome.serverLost) {
        services::tellConnectionLost(cp("Kontrola nije izvršena."));
        showPosting(browse, state, false);
        reload(browse, state);
        return;
    }
    tell(outcome.cancelled ? cp("Kontrola je prekinuta") : cp("Kontrola izvršena"), {}, Icon::None);
    // Posting is offered only when the outcome reports itself clean.
    showPosting(browse, state, outcome.clean());
    reload(browse, state);
}

void post(Browse& browse, ImportState& state) {
    PostingOutcome outcome;
    {
        StepProgress progress(browse, state, PODCSV.records(), "Upis u evidenciju");
        outcome = postStagedRows(progress.step());
    }
    // Rows not written because the server could not be reached: that, and which, in one
    // message; the rows stay staged for the posting once the server is back.
    const bool serverLost = outcome.serverLost;
    // With the server lost, the notices are dropped, and the lists below go into the single
    // connection-lost message.
    if (!serverLost) {
        for (const auto& notice : outcome.notices) {
            tell(notice);
        }
    }
    if (!outcome.failures.empty() || !outcome.unknown.empty()) {
        std::string text;
        // The rows under a title, the first 15 of them.
        const auto list = [&text](std::string_view title, const std::vector<std::string>& rows) {
            if (rows.empty()) {
                return;
            }
            text += (text.empty() ? "" : "|") + std::string(title);
            for (std::size_t i = 0; i < rows.size() && i < 15; ++i) {
                text += "|" + rows[i];
            }
            if (rows.size() > 15) {
                text += "|... (" + std::to_string(rows.size()) + ")";
            }
        };
        list(cp("Ovi redovi nisu upisani; njihovi davatelji su ostali nepromijenjeni:"),
             outcome.failures);
        list(cp("Za ove redove nije poznato jesu li upisani:"), outcome.unknown);
        // Returning here skips the posting summary, so a lost server gives one message only.
        if (serverLost) {
            services::tellConnectionLost(text, outcome.serverLostReason);
            reload(browse, state);
            return;
        }
        tell(text, cp("Upis u evidenciju"));
    }
    // The summary follows the row lists, so it is shown last.
    tell(postingMessage(outcome), {}, Icon::None);
    reload(browse, state);
}

// A question of the completion menu; false on "---NE---", which closes the window.
bool confirmed(Browse& browse, std::string_view question, std::string_view caption) {
    // The message returns the number of the button pressed; only the first button, DA, counts as
    // yes.
    if (rt::ui::message(cp(question), cp(caption), Icon::Question, "---DA--- |---NE---") == 1) {
        return true;
    }
    browse.window().post(EventKind::CloseWindow);
    return false;
}

void complete(Browse& browse, ImportState& state) {
    // The separator is not numbered, so entry 5 is the update of donor data and entry 6 the update
    // of donation counts; 0 or any other value does nothing.
    const int choice = rt::ui::popup(
        cp("1. Upis akcija koje nedostaju|2. Upis davališta koja nedostaju|3. Upis "
           "mjesta/prebivališta koja nedostaju|4. Upis davatelja koji nedostaju|-|Ažuriranje "
           "podataka o davateljima|Ažuriranje broja davanja "));
    // Lets the completion functions show their own messages through the same message box.
    const StepReport report = [](const std::string& text) { tell(text); };
    // The rows the completion adds and changes are kept in the history as the import's.
    const services::HistoryReason reason(QXSELECT, "Uvoz: dopuna podataka");
    // Creates the missing rows first and then links the staged rows to them, each with its own
    // count message, and then withdraws posting because the staged rows' links have changed.
    const auto run = [&](auto create, auto link, std::string_view what, std::string_view linked,
                         std::string_view check) {
        tell(createdMessage(create(report), cp(what), cp(check)), {}, Icon::None);
        tell(linkedMessage(link(report), cp(linked)), {}, Icon::None);
        rowsChanged(browse, state);
    };
    switch (choice) {
    case 1:
        if (confirmed(browse, "Upisati akcija?", "Upis akcija")) {
            run(createDrives, linkDrives, "akcija", "akcija", "");
        }
        break;
    case 2:
        if (confirmed(browse, "Upisati davališta?", "Upis davališta")) {
            run(createSites, linkSites, "davališta", "davališta", "");
        }
        break;
    case 3:
        if (confirmed(browse, "Upisati prebivališta?", "Upis prebivališta")) {
            run(createSettlements, linkSettlements, "naselja", "prebivališta", " barem o PTT");
        }
        break;
    case 4:
        if (confirmed(browse, "Upisati davatelje?", "Upis davatelja")) {
            run(createDonors, linkDonors, "davatelja", "davatelja", " barem o spolu");
        }
        break;
    case 5:
        // Cases 5 and 6 do not call rowsChanged, so the posting button and the list stay as they
        // are.
        if (confirmed(browse, "Ažurirati davateljima podatke?", "Upis oib-a")) {
            tell(cp("Ažurirano ") + std::to_string(overwriteDonorData(report)) +
                     cp(" davatelja u matične podatke.|Molim prekontrolirajte i ispravite "
                        "podatke barem o spolu!"),
                 {}, Icon::None);
        }
        break;
    case 6:
        if (confirmed(browse, "Ažurirati broj davanja kod davatelja?", "Ažuriranje podataka")) {
            tell(cp("Ažurirano ") + std::to_string(overwriteDonorCounts(report)) +
                     cp(" davatelja u matične podatke.|Molim prekontrolirajte i ispravite "
                        "podatke barem o spolu!"),
                 {}, Icon::None);
        }
        break;
    default:
        break;
    }
}

void teachSex(Browse& browse) {
    // Works on the selected row; with an empty page, or when the record cannot be fetched, nothing
    // happens.
    if (browse.pageRows() == 0 || !browse.getRecord()) {
        return;
    }
    const std::string sex = PODCSV->SPOL.clipped();
    if (sex.empty()) {
        tell(cp("Najprije odredite spol odabranom davatelju.|Upis nije izvršen!"));
        return;
    }
    const std::string name(rt::trim(PODCSV->IME.view()));
    // The buffer is cleared before the name is set, so the lookup by UCS_KIME uses only that name.
    UCENJESPOLA.clear();
    UCENJESPOLA->IME = name;
    if (!UCENJESPOLA.get(UCS_KIME)) {
        // After a miss the buffer is cleared and filled again, so the new row carries only the
        // name and the sex.
        UCENJESPOLA.clear();
        UCENJESPOLA->IME = name;
        UCENJESPOLA->SPOL = sex;
        if (UCENJESPOLA.add()) {
            tell(cp("Učenje upisano!"), {}, Icon::None);
        } else if (!services::toldConnectionLost(cp("Učenje nije upisano!"))) {
            tell(cp("Učenje nije upisano!|") + std::to_string(rt::errorCode()) + " " +
                 rt::errorText());
        }
        return;
    }
    // The name found keeps the record's fetched fields; only the sex is replaced below, after a
    // yes.
    const std::string question = "Za ime " + std::string(rt::clip(PODCSV->IME.view())) +
                                 cp(" postoji definiran spol!|Želite li svejedno upisati?");
    if (rt::ui::message(question, "Upit ", Icon::Question, "--DA-- |--NE--") != 1) {
        tell(cp("Ažuriranje nije izvršeno!"));
        return;
    }
    UCENJESPOLA->SPOL = sex;
    if (UCENJESPOLA.put()) {
        tell(cp("Učenje ažurirano!"), {}, Icon::None);
    } else if (!services::toldConnectionLost(cp("Učenje nije ažurirano!"))) {
        tell(cp("Učenje nije ažurirano!|") + std::to_string(rt::errorCode()) + " " +
             rt::errorText());
    }
}

// Each missing text is shown on its own message, and the count written is left in the counter;
// takeEvent redisplays afterwards.
void carriedCounts(ImportState& state) {
    const services::HistoryReason reason(QXSELECT, "Uvoz: broj davanja");
    std::vector<std::string> missing;
    const int count = setCarriedCounts(missing);
    for (const auto& text : missing) {
        tell(text);
    }
    state.progress = count;
    tell("Upisano " + std::to_string(count) + " davanja.", {}, Icon::None);
}

// The history reason covers the whole update; the not-known count is mentioned only when it is
// above 0.
void recordCounts() {
    const services::HistoryReason reason(QXSELECT, "Uvoz: broj davanja");
    const RecordCountOutcome outcome = setRecordCounts();
    std::string text = cp("Ažurirano ") + std::to_string(outcome.updated) +
                       cp("|Nije ažurirano: ") + std::to_string(outcome.notUpdated);
    if (outcome.notKnown > 0) {
        text += cp("|Nije poznato je li ažurirano: ") + std::to_string(outcome.notKnown);
    }
    if (outcome.serverLost) {
        text += cp("|Nema veze s bazom podataka; ostali redovi nisu pregledani.");
    }
    tell(text, {}, Icon::None);
}

void addControls(Browse& browse, rt::ui::Window& w, ImportState& state) {
    // The browse's own sheet and view button are hidden; the tabs below take their place above the
    // list.
    w.control(browse.sheet()).hide();
    w.control(browse.buttonView()).hide().disable();
    w.control(browse.buttonChange()).setText("&Izmjena");

    auto& sheet = w.sheet("?ImportTabs").at(4, 2, 592, 104);
    const int csvTab = w.tab("CSV Datoteke", sheet.id()).id();
    w.prompt("1. Odabir datoteke", csvTab).at(10, 22, 70, 10);
    w.entry("@s222", "?LOC:DAT", csvTab)
        .at(82, 20, 190, 12)
        .use(rt::ui::bind(state.csvPath, "LOC:DAT"));
    state.csvPick = w.button("...", "?CsvPick", csvTab).at(274, 19, 16, 14).id();
    state.csvRead = w.button(cp("2. Pročitaj CSV datoteku"), {}, csvTab).at(10, 40, 120, 14).id();
    state.teach = w.button(cp("Upis u učenje spola"), {}, csvTab).at(10, 60, 120, 14).id();
    w.group("Postupak rada", csvTab).at(300, 16, 288, 86);
    const char* steps[] = {"1. Odabere se i učita .csv datoteka(dugme 1. i 2.)",
                           "2. Klikne se kontrola(dugme 3.)",
                           "3. Greške se ispravljaju unazad od 1 do 4!!!",
                           "4. Klikne se upis podataka koji nedostaju(3.a.)",
                           "5. Upisuju se akcije, pa davališta, pa prebivališta",
                           "6. Nakon svakog upisa klikne se kontrola",
                           "7. Ispravite spol kod davatelja, pa upišite i davatelje"};
    int y = 29;
    for (const char* text : steps) {
        w.string(cp(text), csvTab).at(306, y, 278, 9);
        y += 10;
    }

    const int sheetTab = w.tab("Excel datoteke", sheet.id()).id();
    w.prompt("1. Odabir datoteke", sheetTab).at(10, 22, 70, 10);
    w.entry("@s222", "?LOC:DAT_EXCEL", sheetTab)
        .at(82, 20, 190, 12)
        .use(rt::ui::bind(state.sheetPath, "LOC:DAT_EXCEL"));
    state.sheetPick = w.button("...", "?SheetPick", sheetTab).at(274, 19, 16, 14).id();
    w.prompt("Od Reda:", sheetTab).at(10, 40, 40, 10);
    w.entry("@n_7", "?L:ODREDA", sheetTab)
        .at(52, 38, 40, 12)
        .use(rt::ui::bind(state.fromRow, "L:ODREDA"));
    w.prompt("Do Reda:", sheetTab).at(100, 40, 40, 10);
    w.entry("@n_7", "?L:DOREDA", sheetTab)
        .at(142, 38, 40, 12)
        .use(rt::ui::bind(state.toRow, "L:DOREDA"));
    w.prompt("Sheet Number:", sheetTab).at(190, 40, 54, 10);
    w.entry("@n3", "?L:SHEETNUMBER", sheetTab)
        .at(248, 38, 26, 12)
        .use(rt::ui::bind(state.sheetNumber, "L:SHEETNUMBER"));
    state.sheetRead =
        w.button(cp("2. Pročitaj Excel datoteku"), {}, sheetTab).at(10, 58, 120, 14).id();
    state.carriedCounts =
        w.button("Upis broja davanja do novog programa", {}, sheetTab).at(140, 58, 150, 14).id();

    const int otherTab = w.tab("Ostalo ", sheet.id()).id();
    state.recordCounts =
        w.button(cp("Ažuriraj broj davanja u evidenciji"), {}, otherTab).at(10, 22, 150, 14).id();
    // The CSV tab is the one shown when the window opens.
    sheet.setChoice(1);

    // The empty button sits on the browse buttons' row, and the totals row goes just below it.
    const auto buttons = w.control(browse.buttonInsert()).rect();
    state.empty = w.button("Ispra&zni podatke").at(4, buttons.y, 70, buttons.height).id();
    const int totalsY = buttons.y + buttons.height + 4;
    w.prompt("Broj davatelja:").at(4, totalsY, 54, 10);
    w.string("").at(60, totalsY, 36, 10).use(rt::ui::bind(state.rows, "L:BROJZAPISA"));
    w.prompt("Ispravnih:").at(100, totalsY, 36, 10);
    w.string("").at(138, totalsY, 36, 10).use(rt::ui::bind(state.correct, "LOC:ISPRAVNIH"));
    w.prompt("Neispravnih:").at(178, totalsY, 44, 10);
    w.string("").at(224, totalsY, 36, 10).use(rt::ui::bind(state.faulty, "LOC:NEISPRAVNIJ"));
    state.progressText =
        w.string("").at(270, totalsY, 50, 10).use(rt::ui::bind(state.progress, "L:X")).id();
    // Bound to the bytes of the current PODCSV record, so it shows the error description of
    // whichever row is current.
    const auto& decl = podcsvDeclaration();
    w.string("", {})
        .at(4, totalsY + 12, 592, 10)
        .setEquate("?POD:OPISGRESKE")
        .use(pattern::fieldBinding(decl.field("POD:OPISGRESKE"), PODCSV.recordBytes()));

    const int legendY = totalsY + 26;
    struct Legend {
        const char* text;
        Color colour;
    };
    const Legend legend[] = {{"Ne postoji davatelj", Color::rgb(255, 0, 0)},
                             {"Spol nije upisan", Color::rgb(0, 0, 128)},
                             {"Ne postoji mjesto/naselje", Color::rgb(255, 128, 0)},
                             {"Ne postoji davalište", Color::rgb(128, 128, 128)},
                             {"Akcija ne postoji", Color::rgb(64, 0, 128)}};
    // Five legend entries 118 apart start at 4, 122, 240, 358 and 476; the last text ends at 588,
    // inside the 600-wide window.
    int x = 4;
    for (const auto& l : legend) {
        w.box().at(x, legendY, 10, 8).setBackground(l.colour);
        w.string(cp(l.text)).at(x + 12, legendY, 100, 9);
        x += 118;
    }
    const int actionsY = legendY + 14;
    state.control = w.button("3. Kontrola").at(4, actionsY, 80, 14).id();
    state.complete = w.button("3.a. Upis podataka koji nedostaju").at(88, actionsY, 140, 14).id();
    state.post = w.button("4. Upis u evidenciju").at(232, actionsY, 100, 14).id();
    // Posting starts hidden, so a control pass is needed before the first posting.
    showPosting(browse, state, false);
    // The spreadsheet is driven through this control; it shows nothing of its own.
    state.ole = w.ole("?OLE").at(560, actionsY, 30, 14).hide().id();
}

bool takeEvent(Browse& browse, const Event& e, ImportState& state) {
    // Returns false so the browse still does its own opening; only the totals are counted
    // beforehand.
    if (e.kind == EventKind::OpenWindow) {
        countTotals(state);
        browse.window().display();
        return false;
    }
    if (e.kind != EventKind::Accepted || e.control == 0) {
        return false;
    }
    // true tells the browse the event was handled; any other accepted control falls through with
    // false.
    const int c = e.control;
    if (c == state.csvPick) {
        choose(browse, state.csvPath, "All Files|*.csv ");
    } else if (c == state.sheetPick) {
        // The first filter shows every workbook the reading takes; the single kinds follow.
        choose(browse, state.sheetPath, sheetFileFilters);
    } else if (c == state.csvRead) {
        readCsv(browse, state);
    } else if (c == state.sheetRead) {
        readSheet(browse, state);
    } else if (c == state.teach) {
        teachSex(browse);
    } else if (c == state.carriedCounts) {
        carriedCounts(state);
        browse.window().display();
    } else if (c == state.recordCounts) {
        recordCounts();
    } else if (c == state.empty) {
        emptyStagedRows(browse, state);
    } else if (c == state.control) {
        controlPass(browse, state);
    } else if (c == state.complete) {
        complete(browse, state);
    } else if (c == state.post) {
        // An accept that reaches the button while it is hidden does nothing.
        if (!browse.window().control(state.post).hidden()) {
            post(browse, state);
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

pattern::BrowseConfig importWindow() {
    using pattern::BrowseColumn;
    using pattern::left;
    using pattern::right;
    // Shared by every callback below, so the entries, control ids and flags outlive each single
    // call; rows 1 to 100 of sheet 1 are the defaults.
    const auto state = std::make_shared<ImportState>();
    state->fromRow = 1;
    state->toRow = 100;
    state->sheetNumber = 1;
    // Only the header is converted to CP1250; field names and pictures are plain ASCII.
    const auto column = [](std::string header, std::string field, std::string picture, int width,
                           rt::ui::Align align, std::string sort) {
        return BrowseColumn{.header = cp(header),
                            .field = std::move(field),
                            .picture = std::move(picture),
                            .width = width,
                            .align = align,
                            .sortField = std::move(sort)};
    };
    pattern::BrowseConfig c;
    c.caption = "Import podataka";
    c.listStatus = "Podaci za uvoz";
    c.table = &PODCSV;
    c.tableText = "PodCSV";
    // The tables the actions read and write beside PODCSV, given to the browse along with it.
    c.otherTables = {{&AKCIJE, 1},     {&DAVALISTA, 1},           {&DAVATELJI, 1},
                     {&EVIDENCIJA, 1}, {&EVIDENCIJAPRIZNANJA, 1}, {&KATPRIZNANJA, 1},
                     {&NASELJA, 1},    {&UCENJESPOLA, 1},         {&QXSELECT, 1}};
    c.columns = {
        column("Greška", "POD:GRESKA", "@n3", 24, right, "POD:Greska"),
        column("Id Davatelja", "POD:IDDAVATELJA", "@n_7", 40, right, "POD:IdDavatelja"),
        column("Dat. rođenja", "POD:DATUMR", "@d06.b", 44, right, "POD:DatumR"),
        column("Prezime", "POD:PREZIME", "@s35", 70, left, "POD:Prezime"),
        column("Ime", "POD:IME", "@s35", 50, left, "POD:Ime"),
        column("Adresa", "POD:ADRESA", "@s77", 80, left, "POD:Adresa"),
        column("Spol", "POD:SPOL", "@s1", 18, left, "POD:Spol"),
        column("OIB", "POD:OIB", "@s11", 58, left, "POD:OIB"),
        column("Šif.Mj.", "POD:SIFRAMJESTA", "@n_7", 30, right, "POD:SifraMjesta"),
        column("Mjesto", "POD:MJESTO", "@s77", 60, left, "POD:Mjesto"),
        column("Grupa", "POD:KGRUPA", "@s3", 24, left, "POD:Kgrupa"),
        column("Br. davanja", "POD:BROJ", "@n_5", 36, right, "POD:Broj"),
        column("Datum", "POD:DATUM", "@d06.b", 44, right, "POD:Datum"),
        column("Telefon", "POD:TELEFON", "@s33", 50, left, "POD:Telefon"),
        column("Mobitel", "POD:MOBITEL", "@s33", 50, left, "POD:Mobitel"),
        column("Šif. davališta", "POD:SIFDAVALISTA", "@n_7", 40, right, "POD:Sifdavalista"),
        column("Naziv Davalista", "POD:NAZIVDAVALISTA", "@s150", 80, left, "POD:NazivDavalista"),
        column("Id akcije", "POD:IDAKCIJE", "@n_7", 34, right, "POD:IDAkcije"),
        column("Opis", "POD:OPIS", "@s55", 60, left, "POD:Opis"),
        column("Opis Greske", "POD:OPISGRESKE", "@s100", 120, left, "POD:OpisGreske"),
        column("JMBG", "POD:JMBG", "@s13", 56, left, "POD:JMBG"),
    };
    pattern::BrowseOrder inFileOrder;
    inFileOrder.tab = "Podaci";
    // The list's only order is the key POD_KRB.
    inFileOrder.key = POD_KRB.index;
    c.orders = {inFileOrder};
    c.headerSort = true;
    c.enterByTab = true;
    c.windowRect = {0, 0, 600, 330};
    c.listRect = {4, 110, 592, 120};
    // The row form reports a save or delete through GLOBALRESPONSE; only a completed request marks
    // the rows as edited.
    c.form = [state] {
        UNOSCSV();
        if (rt::GLOBALRESPONSE == pattern::requestCompleted) {
            state->edited = true;
        }
    };
    c.addControls = [state](Browse& b, rt::ui::Window& w) { addControls(b, w, *state); };
    c.takeEvent = [state](Browse& b, const Event& e) { return takeEvent(b, e, *state); };
    // Recounts the totals, and when the row form changed a row, withdraws posting once and clears
    // the flag so the next control pass is needed.
    c.initialize = [state](Browse& b) {
        countTotals(*state);
        if (state->edited) {
            state->edited = false;
            showPosting(b, *state, false);
        }
    };
    // The record bytes are read as a PodcsvRecord; each row error has its colour, and the whole
    // row takes it.
    c.styleRow = [](const Browse&, const std::byte* record, rt::ui::ListRow& row) {
        const auto* staged = reinterpret_cast<const PodcsvRecord*>(record);
        const Color colour{errorColour(staged->GRESKA)};
        // The selected row keeps its error's colour on a light bar: blue text on the
        // selection's own blue would not read.
        for (auto& cell : row.cells) {
            cell.foreground = colour;
            cell.selectedForeground = colour;
            // Rows without an error colour keep the list's own selection bar.
            if (!colour.isNone()) {
                cell.selectedBackground = Color::rgb(204, 228, 247);
            }
        }
    };
    return c;
}

} // namespace donations

// Builds the configuration and runs the import window's browse.
void INPORTCSV_WINDOW() {
    pattern::Browse(donations::importWindow()).run();
}
