// SchemaBrowser: the main window of the schema tool. The catalogue of tables in one list, the
// columns of the selected table in the other, the connection fields of the dump, the five
// numbered steps of the work flow, the marks of the columns and their export.

#include "generator/catalog_files.h"
#include "generator/catalog_forms.h"
#include "generator/code_generator.h"
#include "generator/dump_parser.h"
#include "generator/dump_runner.h"
#include "generator/generator_frame.h"
#include "generator/settings.h"
#include "generator/spreadsheet_export.h"
#include "generator/text_stops.h"
#include "pattern/requests.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/popup_menu.h"
#include "runtime/ui/window.h"
#include "services/desktop/outside_programs.h"
#include "services/desktop/word_pad.h"
#include "services/layouts/check_open.h"
#include "services/messages/standard_warning.h"

#include <functional>
#include <map>
#include <vector>

namespace generator {

namespace {

using namespace rt::ui;
namespace request = pattern;

// A row held by a list: a copy of the record as it was read, together with its position in the
// file. readSelected uses the position to read the row again, and loadTables uses it to find a
// kept row after a form has changed the file.
template <class Record>
struct ListedRow {
    Record record;
    rt::data::Position position;
};

// A number as a list cell shows it: through its picture, without the blanks that pad it (the
// column aligns it).
std::string shownNumber(long long value, std::string_view picture) {
    // The blanks that format adds to fill the picture's width are cut off, leaving only the
    // characters of the value.
    return std::string(rt::trim(rt::format(value, picture)));
}

// This is the comparison key for names: the text is clipped before it is upper-cased, so a padded
// "kupci" and "KUPCI" give the same key.
std::string upperName(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// Opens a catalogue on this thread for its first user.
class CatalogueUse {
public:
    // The use count lives on the table, not on this object. Because of that, every CatalogueUse on
    // the thread shares one open, and only the first one calls CHECKOPEN.
    explicit CatalogueUse(rt::data::TableBase& file) : file_(file) {
        if (file_.used() == 0) {
            CHECKOPEN(file_, 1);
        }
        ++file_.used();
    }
    ~CatalogueUse() {
        // The file is closed only when the count falls to zero, so a catalogue still held by
        // another user on the thread stays open.
        if (--file_.used() == 0) {
            file_.close();
        }
    }
    // A copy would decrement the count once more than it was incremented, so copying is disabled.
    CatalogueUse(const CatalogueUse&) = delete;
    CatalogueUse& operator=(const CatalogueUse&) = delete;

private:
    rt::data::TableBase& file_;
};

// Reads the rows of `file` in the order of `key` into `rows`, each as `take` gives it. A view
// that cannot be set up shows message 36; a read error other than the end of the rows shows
// message 35 with the file's name: false, and the window is to close.
template <class Rows, class Take>
bool readRows(rt::data::TableBase& file, std::size_t key, std::string_view text, Rows& rows,
              Take take) {
    // The rows are cleared first, so even when the view cannot be set up the list ends empty
    // rather than keeping stale rows.
    rows.clear();
    if (!file.set(key)) {
        STANDARDWARNING(36);
        // A view that cannot be set up only warns; the caller goes on with the emptied rows and
        // keeps the window open.
        return true;
    }
    // take runs once for each record read. It reads the file's current record buffer and decides
    // whether, and what, to push.
    while (file.next()) {
        take(rows);
    }
    // The reading loop ends on an error code; only RecordNotAvailable means the rows ran out
    // normally, and any other code is a read failure.
    if (rt::errorCode() != rt::error::RecordNotAvailable) {
        STANDARDWARNING(35, text);
        return false;
    }
    return true;
}

// Holds the window, both catalogues kept open for the Browser's life, and the rows each list
// shows. It also holds the maps that tie controls to actions and each list to its row buttons.
class Browser {
public:
    Browser();
    void run();

private:
    void declare();
    void loadTables(const rt::data::Position& keep = {});
    void loadColumns();
    void selectTable(int row);
    void readSelected();
    bool takeListKey(const Event& event);
    void locate(char typed);
    void tableRequest(int request);
    void columnRequest(int request);
    void markAll();
    void switchMark();
    void viewDump();
    void viewIncludeFile();
    void showStops();
    void enableRowButtons();

    Window w_{"QX Generator", {0, 0, 640, 300}};
    // Members are built before the constructor body runs declare(), so both catalogues are open
    // before any list is filled. They are closed when the Browser is destroyed.
    CatalogueUse tablesOpen_{TABLICE};
    CatalogueUse columnsOpen_{POLJA};
    // Row n of the table list is tables_[n - 1]. Lists count from 1, and the code treats a
    // selection below 1 as no row.
    std::vector<ListedRow<TabliceRecord>> tables_;
    std::vector<ListedRow<PoljaRecord>> columns_;
    DumpParser parser_;
    // Bound to the Query entry; the text is passed on to the XLS export.
    rt::String<1024> query_;  // LOC:QUERY
    // Bound to the "Ozn" check box, which stores "1" when checked and "0" when not. markAll writes
    // this value to every column.
    std::uint8_t oznaka_ = 0; // LOC:OZNAKA
    Control* tableList_ = nullptr;
    Control* columnList_ = nullptr;
    Control* excel_ = nullptr;
    // Maps a button id to what pressing it does. The Import and XML buttons map to an empty
    // function, which run skips.
    std::map<int, std::function<void()>> actions_;
    // Maps a list id to the id of its row button. takeListKey routes keys through these maps, and
    // enableRowButtons uses them to enable or disable the buttons.
    std::map<int, int> changeOf_; // list -> its change button
    std::map<int, int> insertOf_;
    std::map<int, int> deleteOf_;
};

Browser::Browser() {
    declare();
}

void Browser::declare() {
    // The action is stored under the control's id, and the control is returned so that its
    // placement can be chained on.
    const auto on = [&](Control& control, std::function<void()> action) -> Control& {
        actions_[control.id()] = std::move(action);
        return control;
    };
    w_.setResizable(true);
    w_.setProportional(true);
    w_.prompt("QX Generator").setEquate("?PROMPT1").at(4, 4, 90, 10);
    w_.prompt("MySql - database").setEquate("?PROMPT1:2").at(100, 4, 90, 10);
    w_.prompt("--- Mysql database podaci ----").setEquate("?PROMPT1:3").at(4, 18, 150, 10);
    w_.prompt(" Host:").at(4, 30, 28, 10);
    w_.entry("@s100", "?GLO:HOST").use(bind(GLO_HOST, "GLO:HOST")).at(32, 30, 110, 10);
    w_.prompt("User:").at(150, 30, 24, 10);
    w_.entry("@s50", "?GLO:USER").use(bind(GLO_USER, "GLO:USER")).at(174, 30, 80, 10);
    w_.prompt("Password:").at(262, 30, 40, 10);
    w_.entry("@s100", "?GLO:PASSWORD")
        .use(bind(GLO_PASSWORD, "GLO:PASSWORD"))
        .setPassword()
        .at(302, 30, 80, 10);
    w_.prompt("Datebase:").at(390, 30, 40, 10);
    w_.entry("@s50", "?GLO:DATEBASE").use(bind(GLO_DATEBASE, "GLO:DATEBASE")).at(430, 30, 100, 10);
    w_.prompt("Port:").at(538, 30, 22, 10);
    w_.entry("@n_5", "?GLO:PORT").use(bind(GLO_PORT, "GLO:PORT")).at(560, 30, 40, 10);
    excel_ = &w_.ole("?SMEXCEL").at(606, 4, 28, 20);

    // Each step button is 76 wide with a gap of 2, so the buttons start at 4, 82, 160 and so on;
    // the eighth starts at 550 and ends at 626.
    int x = 4;
    const auto step = [&](const char* text, const char* equate,
                          std::function<void()> action) -> Control& {
        auto& button = on(w_.button(text, equate), std::move(action)).at(x, 46, 76, 14);
        x += 78;
        return button;
    };
    step(" 1 Kreiranje  spoja  ", "?BUTTON7", runSchemaDump);
    step(" 2.Pregled MYsql   ", "?BUTTON7:2", [this] { viewDump(); });
    step(" 3.Punim polja", "?BUTTON7:3", [this] {
        // The dump is parsed into the catalogues first, and the table list is then reloaded from
        // them.
        parser_.run();
        loadTables();
        // The catalogue is what comes next: Enter after the step's message must not start the
        // step again.
        w_.select(tableList_->id());
    });
    step(" 4.Pogledaj datoteku", "?BUTTON7:4", [this] { viewIncludeFile(); });
    step(" 5.Formiraj inc  ", "?BUTTON7:7", [] { generateSources(); });
    step(" Export u XLS", "?BUTTON7:5",
         [this] { exportMarkedColumns(w_, excel_->id(), query_.view()); });
    // The button still shows, but its action is empty, so pressing it does nothing.
    step("Import iz XLS_a", "?BUTTON7:6", {});
    step(" Export u  XML", "?BUTTON7:8", {});

    w_.prompt("Query:").at(4, 64, 30, 10);
    w_.entry("@s1024", "?LOC:QUERY").use(bind(query_, "LOC:QUERY")).at(36, 64, 598, 10);

    auto& sheet = w_.sheet("?CURRENTTAB").at(4, 78, 632, 218);
    auto& tab = w_.tab("---", sheet.id());
    tableList_ = &w_.list("?BROWSE:1", tab.id()).at(8, 92, 300, 180).setVScroll(true);
    tableList_->setTip("Pregled datoteke tablice file");
    tableList_->addColumn({"Ozn", 16, "@n3", Align::Right});
    tableList_->addColumn({"Naziv", 80, "@s50"});
    tableList_->addColumn({"Opis", 80, "@s100"});
    tableList_->addColumn({"dno text", 80, "@s255"});
    tableList_->addColumn({"dno napomen", 80, "@s255"});
    tableList_->addColumn({"broj kol zag", 52, "@n03", Align::Right});
    tableList_->addColumn({"sirina", 64, "@n-14", Align::Right});
    tableList_->addColumn({"visina", 64, "@n-14", Align::Right});
    tableList_->addColumn({"visina rp", 64, "@n-14", Align::Right});
    // The list draws its rows from tables_ through this function, so refreshRows has to be called
    // after tables_ changes.
    tableList_->setFrom(recordsSource(tables_, [](const ListedRow<TabliceRecord>& row) {
        const auto& t = row.record;
        return ListRow{}
            .cell(shownNumber(t.OZN, "@n3"))
            .cell(t.NAZIV.clipped())
            .cell(t.OPIS.clipped())
            .cell(t.DNO_TEXT.clipped())
            .cell(std::string(rt::clip(rt::sub(t.DNO_NAPOMEN.view(), 1, 255))))
            .cell(shownNumber(t.BROJ_KOL_ZAG, "@n03"))
            .cell(shownNumber(t.SIRINA, "@n-14"))
            .cell(shownNumber(t.VISINA, "@n-14"))
            .cell(shownNumber(t.VISINA_RP, "@n-14"));
    }));
    // Typed characters arrive as AlertKey events, which takeListKey passes on to locate.
    tableList_->alertCharacters();
    auto& insertTable = on(w_.button("&Unos", "?INSERT:4", tab.id()),
                           [this] { tableRequest(request::insertRecord); })
                            .setTip("Unos novog sloga")
                            .at(8, 276, 50, 14);
    auto& changeTable = on(w_.button("&Promjena", "?CHANGE:4", tab.id()),
                           [this] { tableRequest(request::changeRecord); })
                            .setTip("Promjena podataka")
                            .at(62, 276, 50, 14);
    auto& deleteTable = on(w_.button("&Brisanje", "?DELETE:4", tab.id()),
                           [this] { tableRequest(request::deleteRecord); })
                            .setTip("Prisanje selektiranog podatka")
                            .at(116, 276, 50, 14);

    // The string shows GLO_TABELA, which selectTable sets to the name of the selected table.
    w_.string("", tab.id())
        .setEquate("?GLO:TABELA")
        .use(bind(GLO_TABELA, "GLO:TABELA"))
        .at(316, 92, 160, 10);
    columnList_ = &w_.list("?LIST", tab.id()).at(316, 104, 316, 168).setVScroll(true);
    columnList_->setTip("Browsing Records");
    columnList_->addColumn({"Ozn", 10, "@n3"});
    columnList_->addColumn({"Polje", 75, "@s50"});
    columnList_->addColumn({"Vrsta", 80, "@s50"});
    columnList_->addColumn({"Oznaka", 80, "@s20"});
    columnList_->addColumn({"Naziv Polja", 111, "@s100"});
    columnList_->addColumn({"tablica", 200, "@s50"});
    columnList_->setFrom(recordsSource(columns_, [](const ListedRow<PoljaRecord>& row) {
        const auto& c = row.record;
        return ListRow{}
            .cell(shownNumber(c.OZN, "@n3"))
            .cell(c.POLJE.clipped())
            .cell(c.VRSTA.clipped())
            .cell(c.OZNAKA.clipped())
            .cell(c.NAZIVPOLJA.clipped())
            .cell(c.TABLICA.clipped());
    }));
    columnList_->alertCharacters();
    auto& insertColumn = on(w_.button("&Unos", "?INSERT", tab.id()), [this] {
                             columnRequest(request::insertRecord);
                         }).at(316, 276, 44, 14);
    auto& changeColumn = on(w_.button("&Izmjena", "?CHANGE", tab.id()), [this] {
                             columnRequest(request::changeRecord);
                         }).at(362, 276, 44, 14);
    auto& deleteColumn = on(w_.button("&Brisanje", "?DELETE", tab.id()), [this] {
                             columnRequest(request::deleteRecord);
                         }).at(408, 276, 44, 14);
    on(w_.button("Svi /Da-Ne", "?BUTTON14", tab.id()), [this] { markAll(); }).at(460, 276, 50, 14);
    w_.check("Ozn", "?LOC:OZNAKA", tab.id())
        .use(bind(oznaka_, "LOC:OZNAKA"))
        .setValues("1", "0")
        .at(514, 278, 30, 10);
    on(w_.button("Da-Ne", "?BUTTON14:2", tab.id()), [this] { switchMark(); }).at(548, 276, 44, 14);

    // These keys come to run as AlertKey events instead of the list's own handling.
    for (Control* list : {tableList_, columnList_}) {
        list->alert(key::mouseLeft2)
            .alert(key::ctrlEnter)
            .alert(key::insert)
            .alert(key::del)
            .alert(key::mouseRight)
            .alert(key::apps);
    }
    // Each list is paired with its buttons; this can be done only after every button has been
    // declared.
    insertOf_ = {{tableList_->id(), insertTable.id()}, {columnList_->id(), insertColumn.id()}};
    changeOf_ = {{tableList_->id(), changeTable.id()}, {columnList_->id(), changeColumn.id()}};
    deleteOf_ = {{tableList_->id(), deleteTable.id()}, {columnList_->id(), deleteColumn.id()}};
}

void Browser::loadTables(const rt::data::Position& keep) {
    // The row number is remembered before the reload so that the same place stays selected.
    const int before = tableList_->selected();
    if (!readRows(TABLICE, TB_KNAZIV.index, "tablice", tables_, [](auto& rows) {
            rows.push_back({TABLICE.record(), TABLICE.position()});
        })) {
        // A read failure posts a close, but the rest of the method still runs on what was read;
        // the window closes when the event is handled.
        w_.post(EventKind::CloseWindow);
    }
    // The remembered row is clamped into range. For example, 0 with 5 rows gives 1, 8 with 5 rows
    // gives 5, and any row with no rows gives 0.
    int row = std::min(std::max(before, 1), static_cast<int>(tables_.size()));
    // When a position is kept and found, it overrides the clamp, so an inserted or changed table
    // is selected wherever its name now sorts.
    for (std::size_t i = 0; !keep.empty() && i < tables_.size(); ++i) {
        if (tables_[i].position == keep) {
            row = static_cast<int>(i) + 1;
        }
    }
    tableList_->refreshRows();
    // selectTable also reloads the columns, so the column list follows the new selection.
    selectTable(row);
    showStops();
}

void Browser::selectTable(int row) {
    tableList_->setSelected(row);
    // A row out of range, such as 0 on an empty list, leaves GLO_TABELA as it was; the columns
    // still reload and end empty.
    if (row >= 1 && row <= static_cast<int>(tables_.size())) {
        // The clipped name is cut to its first 35 characters, the width of GLO_TABELA.
        GLO_TABELA = rt::sub(
            rt::clip(tables_[static_cast<std::size_t>(row - 1)].record.NAZIV.view()), 1, 35);
    }
    loadColumns();
}

// The columns of the selected table, in the order in which they were added.
void Browser::loadColumns() {
    const int before = columnList_->selected();
    columns_.clear();
    const int row = tableList_->selected();
    if (row >= 1 && row <= static_cast<int>(tables_.size())) {
        const std::string table =
            upperName(tables_[static_cast<std::size_t>(row - 1)].record.NAZIV.view());
        // Every column row is read in key order, but only those whose clipped, upper-cased TABLICA
        // equals the table's name are kept. For example, "kupci" matches the table "KUPCI".
        if (!readRows(POLJA, POL_KTABLE.index, "polja", columns_, [&](auto& rows) {
                if (upperName(POLJA->TABLICA.view()) == table) {
                    rows.push_back({POLJA.record(), POLJA.position()});
                }
            })) {
            w_.post(EventKind::CloseWindow);
        }
    }
    columnList_->refreshRows();
    // The same clamp as in loadTables: the remembered row, kept between 1 and the new count, or 0
    // when there are no rows.
    columnList_->setSelected(std::min(std::max(before, 1), static_cast<int>(columns_.size())));
    enableRowButtons();
}

// Change and Delete are disabled while their list is empty; Insert stays enabled.
void Browser::enableRowButtons() {
    w_.control(changeOf_[tableList_->id()]).enable(!tables_.empty());
    w_.control(deleteOf_[tableList_->id()]).enable(!tables_.empty());
    w_.control(changeOf_[columnList_->id()]).enable(!columns_.empty());
    w_.control(deleteOf_[columnList_->id()]).enable(!columns_.empty());
}

// The scroll-bar thumb of the table list from the 100 stops over its names.
void Browser::showStops() {
    // The scroll bar and thumb are used only when the rows fill at least the visible lines of the
    // list.
    const bool fullPage = static_cast<int>(tables_.size()) >= tableList_->items();
    tableList_->showVScroll(fullPage);
    const int row = tableList_->selected();
    if (!fullPage || row < 1) {
        return;
    }
    // The stops run from the first name to the last, and thumbFor places the selected name among
    // them.
    const std::vector<std::string> stops =
        textStops(tables_.front().record.NAZIV.view(), tables_.back().record.NAZIV.view());
    tableList_->setThumb(
        thumbFor(stops, tables_[static_cast<std::size_t>(row - 1)].record.NAZIV.view()));
}

// The rows selected in both lists, read again into the record buffers.
void Browser::readSelected() {
    // The forms and switchMark work on the record buffers, so the selected rows are read into them
    // before any action runs.
    const int table = tableList_->selected();
    if (table >= 1 && table <= static_cast<int>(tables_.size())) {
        TABLICE.reget(tables_[static_cast<std::size_t>(table - 1)].position);
    }
    const int column = columnList_->selected();
    if (column >= 1 && column <= static_cast<int>(columns_.size())) {
        POLJA.reget(columns_[static_cast<std::size_t>(column - 1)].position);
    }
}

void Browser::tableRequest(int request) {
    // Change and Delete on an empty list do nothing; Insert starts from a cleared record buffer.
    if (request != request::insertRecord && tables_.empty()) {
        return;
    }
    if (request == request::insertRecord) {
        TABLICE.clear();
    }
    rt::GLOBALREQUEST = request;
    UnosTablice();
    const bool done = rt::GLOBALRESPONSE == request::requestCompleted;
    // After a completed insert or change, the record's position is kept so that the row is
    // selected again. After a delete or a cancel, the old row number is clamped instead; for
    // example, deleting row 5 of 5 selects row 4.
    loadTables(done && request != request::deleteRecord ? TABLICE.position()
                                                        : rt::data::Position{});
}

void Browser::columnRequest(int request) {
    if (request != request::insertRecord && columns_.empty()) {
        return;
    }
    if (request == request::insertRecord) {
        POLJA.clear();
        // A new column is given the selected table's name, so the filter in loadColumns shows it
        // after the form closes.
        POLJA->TABLICA = GLO_TABELA.view();
    }
    rt::GLOBALREQUEST = request;
    UnosPolja();
    loadColumns();
}

// "Svi /Da-Ne": the mark of every column row of every table.
void Browser::markAll() {
    // The whole file is walked in record order. Each row is written with put, between stream and
    // flush.
    POLJA.stream();
    POLJA.set();
    while (POLJA.next()) {
        // The value is 1 when the check box is on and 0 otherwise.
        POLJA->OZN = oznaka_ == 1 ? 1 : 0;
        POLJA.put();
    }
    POLJA.flush();
    loadColumns();
}

// "Da-Ne": the mark of the selected column row.
void Browser::switchMark() {
    if (columns_.empty()) {
        return;
    }
    // This works on the POLJA buffer, which readSelected filled with the selected row before the
    // action ran. A mark of 1 becomes 0, and any other value becomes 1.
    POLJA->OZN = POLJA->OZN == 1 ? 0 : 1;
    POLJA.put();
    loadColumns();
}

void Browser::viewDump() {
    // An empty path falls back to the project's dump path, and that path is kept for later clicks.
    // The path is shown in a message before WordPad opens it.
    if (DumpPath.clipped().empty()) {
        DumpPath = projectDumpPath();
    }
    message(DumpPath.clipped());
    shell::startWordPad(DumpPath.clipped());
}

void Browser::viewIncludeFile() {
    // The path is built from clipped values; for example, project path "/p", project name "shop"
    // and table "KUPCI" give "/p/shop/inc/KUPCI.inc".
    shell::startWordPad(ProjectPath.clipped() + "/" + ProjectName.clipped() + "/inc/" +
                        GLO_TABELA.clipped() + ".inc");
    w_.display();
}

// Typing a character moves to the next row whose key begins with it, or else to the first
// row at or after it.
void Browser::locate(char typed) {
    // The list is chosen by focus, and anything other than the table list is treated as the column
    // list. The key searched in the column list is the column's table name, not the column's own
    // name.
    const bool tables = w_.focus() == tableList_->id();
    Control& list = tables ? *tableList_ : *columnList_;
    const std::size_t count = tables ? tables_.size() : columns_.size();
    const auto keyOf = [&](std::size_t i) {
        return upperName(tables ? tables_[i].record.NAZIV.view()
                                : columns_[i].record.TABLICA.view());
    };
    const std::string wanted = rt::upper(std::string(1, typed));
    // The 1-based selected row is used as a 0-based index, so the search starts at the row after
    // the selection and wraps around. For example, with 5 rows and row 2 selected, rows 3, 4, 5, 1
    // and 2 are tried in that order.
    const std::size_t from = static_cast<std::size_t>(std::max(list.selected(), 0));
    int found = 0;
    for (std::size_t k = 0; k < count && found == 0; ++k) {
        const std::size_t i = (from + k) % count;
        if (keyOf(i).starts_with(wanted)) {
            found = static_cast<int>(i) + 1;
        }
    }
    // When no key begins with the letter, the first key that sorts at or after it is taken; for
    // example, typing "C" over "AB" and "DE" selects "DE".
    for (std::size_t i = 0; i < count && found == 0; ++i) {
        if (keyOf(i) >= wanted) {
            found = static_cast<int>(i) + 1;
        }
    }
    // When every key sorts before the letter, the selection stays where it was.
    if (found == 0) {
        return;
    }
    // Moving in the table list also reloads the columns; in the column list only the selection
    // moves.
    if (tables) {
        selectTable(found);
        showStops();
    } else {
        list.setSelected(found);
    }
}

bool Browser::takeListKey(const Event& event) {
    const int list = event.control;
    // Events from any other control are not handled here and return false.
    if (list != tableList_->id() && list != columnList_->id()) {
        return false;
    }
    const bool empty = list == tableList_->id() ? tables_.empty() : columns_.empty();
    // A typed character goes to locate, except on a double click.
    if (event.character != 0 && event.key != key::mouseLeft2) {
        locate(event.character);
        return true;
    }
    int button = 0;
    switch (event.key) {
    case key::mouseLeft2:
    case key::ctrlEnter:
        // A double click or Ctrl+Enter means Change, but not on an empty list.
        button = empty ? 0 : changeOf_[list];
        break;
    case key::insert:
        // Insert works on an empty list too.
        button = insertOf_[list];
        break;
    case key::del:
        button = empty ? 0 : deleteOf_[list];
        break;
    case key::mouseRight:
    case key::apps: {
        const std::string second = list == tableList_->id() ? "&Promjena" : "&Izmjena";
        // The Change and Delete items get a leading "~" while the list is empty.
        const std::string off = empty ? "~" : "";
        // The items are numbered 1 to 3 in the order shown. Any other result leaves the button at
        // 0.
        switch (popup("&Unos|" + off + second + "|" + off + "&Brisanje")) {
        case 1:
            button = insertOf_[list];
            break;
        case 2:
            button = changeOf_[list];
            break;
        case 3:
            button = deleteOf_[list];
            break;
        default:
            break;
        }
        break;
    }
    default:
        return false;
    }
    // When a button was chosen, the selected rows are read in and the same action runs as when
    // that button is pressed.
    if (button != 0) {
        readSelected();
        actions_[button]();
    }
    return true;
}

void Browser::run() {
    // The window is opened before the first load, because loading reads and sets the lists'
    // selections. The loop ends when nextEvent returns nothing.
    w_.open();
    loadTables();
    while (auto event = w_.nextEvent()) {
        switch (event->kind) {
        case EventKind::OpenWindow:
        case EventKind::GainFocus:
        case EventKind::Sized:
            w_.display();
            break;
        case EventKind::NewSelection:
            // Only a new selection in the table list reloads anything; a new selection in the
            // column list is read only when an action runs.
            if (event->control == tableList_->id()) {
                selectTable(tableList_->selected());
                showStops();
            }
            break;
        case EventKind::AlertKey:
            takeListKey(*event);
            break;
        case EventKind::Accepted:
            if (const auto action = actions_.find(event->control);
                action != actions_.end() && action->second) {
                readSelected();
                action->second();
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

// The temporary Browser lives until run returns; its destructor then closes both catalogues
// through CatalogueUse.
void SchemaBrowser() {
    Browser().run();
}

} // namespace generator
