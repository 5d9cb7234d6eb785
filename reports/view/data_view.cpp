/*
 * Runs the view of one list: the constructor takes the report rows, open() declares the controls,
 * looks up the layout, builds the list and starts reading the fill, and run() loops over the
 * window's events until one closes it. Events drive everything: fillEvent reads the next slice of
 * rows, the Esc alert key stops the reading or closes, list events move the pager, resizes refit
 * the controls, and buttons sort, print, export or edit the layout. The rows, the pager and
 * filled_ are shared by the list's row source, the sort, the printing and the exports. Printing,
 * the exports and the sort are switched on and off from the fill's state.
 */
#include "reports/view/data_view.h"

#include "reports/report_help.h"
#include "reports/view/column_report.h"
#include "reports/view/export_files.h"
#include "reports/view/layout_editor.h"
#include "reports/view/list_exports.h"
#include "reports/view/list_format.h"
#include "reports/view/report_rows.h"
#include "reports/view/row_pager.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/printer.h"
#include "runtime/ui/feedback.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/thread_events.h"
#include "runtime/ui/window.h"
#include "services/desktop/enter_by_tab.h"
#include "services/desktop/kept_printer.h"
#include "services/layouts/table_use.h"
#include "services/office/msexcel_class.h"
#include "services/office/msword_class.h"
#include "services/office/window_ole_host.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace reports {

namespace {

using rt::ui::Control;
using rt::ui::EventKind;
using rt::ui::Window;

// The sort buttons, lettered A to L, take the first twelve columns.
constexpr int sortButtons = 12;
// Height of the window folded to its toolbar; fitToWindow treats any height under 74 as folded.
constexpr int foldedHeight = 42;
constexpr int fullWidth = 292;
constexpr int fullHeight = 330;
// listTop plus three countHeight gives 74, the limit under which fitToWindow counts the window as
// folded.
constexpr int listTop = 32;     // under the toolbar and the row of sort buttons
constexpr int countHeight = 14; // the line "Broj slogova:" under the list
// The event by which the view goes on reading its fill after the person's events.
constexpr int fillEvent = 1;

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// The organisation's name that heads the document: the one the list's page header names (the
// caller's QXIPIS, which the report menu fills from the office's settings), else the name in
// the one record of KOR, which holds none until a first print adds it.
std::string organisationName() {
    if (const std::string_view named = rt::trim(QXIPIS.NAZIV.view()); !named.empty()) {
        return std::string(named);
    }
    shell::TableUse organisation(KOR, 1, shell::TableUse::OpenOnly{});
    if (!KOR.set() || !KOR.next()) {
        return {};
    }
    return std::string(rt::trim(KOR->NAZIV.view()));
}

std::vector<rt::ui::ListColumn> columnsOfLayout();

class DataView {
public:
    DataView(std::string_view key, std::int32_t metoda, std::int32_t ekran, std::int32_t lozinka,
             shell::ListFill fill)
        : key_(key), metoda_(metoda), ekran_(ekran), lozinka_(lozinka), rows_(takeReportRows()),
          fill_(std::move(fill)), window_(std::string(), {0, 0, fullWidth, fullHeight}),
          host_(window_) {}

    void run();

private:
    void declare();
    void open();
    void createList();
    void fill();
    void showPage();
    void readSlice();
    void showFillState();
    void stopFill();
    // The whole list is here: printing, exporting and sorting take it.
    bool whole() const noexcept { return !fill_.running() && !fill_.stopped(); }
    bool takeEvent(const rt::ui::Event& event);
    void sort(int column);
    void print(bool preview);
    void saveLayoutAndEdit();
    void choosePrinter();
    void fold();
    void fitToWindow();
    void takeSized();
    // A button of the window; false when it closes the window.
    bool press(int control);
    void exportSpreadsheet();
    void exportDocument();
    std::vector<QxlistRow> listRows() const;
    rt::ui::ListRow shownRow(const QxlistRow& row) const;
    Control& list() { return window_.control(list_); }

    std::string key_;
    std::int32_t metoda_;
    std::int32_t ekran_;
    std::int32_t lozinka_;
    ReportRows rows_;
    shell::ListFill fill_;
    bool filled_ = false;
    // 1 when the "N" box is ticked; passed to the sort as its first flag.
    std::uint8_t num_ = 0;   // L:NUM
    // 1 when the "+/-" box is ticked; passed to the sort as its second flag.
    std::uint8_t plus_ = 0;  // L:PLUS
    // The number of rows held so far; it grows as the fill's slices arrive.
    std::int32_t count_ = 0; // L:BROJSLOGOVA
    RowPager pager_;
    Window window_;
    vomar::office::WindowOleHost host_;
    shell::TableUse layouts_{QXISPIS, 1, shell::TableUse::OpenOnly{}};
    vomar::office::MSEXCELCLASS excel_;
    vomar::office::MSWORDCLASS word_;

    int print_ = 0, direct_ = 0, spreadsheet_ = 0, document_ = 0, printer_ = 0, help_ = 0;
    int settings_ = 0, close_ = 0, fold_ = 0, list_ = 0, excelOle_ = 0, wordOle_ = 0;
    // press() and showFillState() reach sort button n as sortFirst_ + n, which relies on the
    // twelve buttons taking consecutive ids.
    int sortFirst_ = 0;
    int countPrompt_ = 0, countValue_ = 0, fillState_ = 0, stop_ = 0;
};

void DataView::declare() {
    Window& w = window_;
    w.setSystemMenu(true);
    w.setResizable(true);
    print_ = w.button("Ispis ", "?BUTTON1:2").setTip("Ispis s pregledom").at(2, 2, 36, 14).id();
    direct_ = w.button("PDF", "?BUTTON1:5").setTip("Ispis bez pregleda").at(40, 2, 26, 14).id();
    spreadsheet_ =
        w.button("Excel", "?BUTTON1:4").setTip("Prijenos u tablicu").at(68, 2, 30, 14).id();
    document_ =
        w.button("Word", "?BUTTON1:9").setTip("Prijenos u dokument").at(100, 2, 30, 14).id();
    printer_ = w.button("Odabir  printera", "?BUTTON1:8").at(132, 2, 62, 14).id();
    help_ = w.button("Info", "?BUTTON1:10").setTip(cp("Pomoć")).at(196, 2, 24, 14).id();
    settings_ = w.button("Podesi", "?BUTTON1:3").setTip("Podesi prikaz").at(222, 2, 30, 14).id();
    close_ = w.button("Zatvori", "?BUTTON1:7").at(254, 2, 34, 14).id();
    fold_ = w.button("...", "?BUTTON1").setTip("Otvori ili zatvori popis").at(274, 18, 14, 10).id();
    // Each button gets a letter, an equate and a place 15 units further right: n = 3 gives "D"
    // with "?BUTTON10:4" at x 47, while n = 0 gives "A" with "?BUTTON10".
    for (int n = 0; n < sortButtons; ++n) {
        const std::string equate = n == 0 ? "?BUTTON10" : "?BUTTON10:" + std::to_string(n + 1);
        const int id = w.button(std::string(1, static_cast<char>('A' + n)), equate)
                           .setTip("Sortiranje po koloni")
                           .at(2 + n * 15, 18, 14, 12)
                           .id();
        if (n == 0) {
            sortFirst_ = id;
        }
    }
    // The two boxes store "1" or "0" in their bound fields, and sort() compares those fields with
    // 1.
    w.check("N ", "?L:NUM")
        .use(rt::ui::bind(num_, "L:NUM"))
        .setValues("1", "0")
        .at(186, 19, 22, 10);
    w.check("+/-", "?L:PLUS")
        .use(rt::ui::bind(plus_, "L:PLUS"))
        .setValues("1", "0")
        .at(210, 19, 26, 10);
    // The count line sits at y 316, the place fitToWindow computes for the full height of 330 (330
    // - 14).
    countPrompt_ = w.prompt("Broj slogova:").at(2, 316, 50, 10).id();
    countValue_ = w.string({})
                      .setPicture("@n6")
                      .setEquate("?L:BROJSLOGOVA")
                      .use(rt::ui::bind(count_, "L:BROJSLOGOVA"))
                      .at(54, 316, 40, 10)
                      .id();
    // Hidden from the start; showFillState shows it only while the fill runs.
    stop_ = w.button("Prekini", "?BUTTON:PREKINI")
                .setTip(cp("Prekini učitavanje popisa"))
                .at(238, 18, 34, 12)
                .hide()
                .id();
    fillState_ = w.prompt({}).setEquate("?L:UCITAVANJE").at(98, 316, 120, 10).id();
    // Invisible 1x1 hosts for the spreadsheet and document automation; open() passes their ids to
    // the INIT of excel_ and word_.
    excelOle_ = w.ole("?SMEXCEL").at(240, 316, 1, 1).hide().id();
    wordOle_ = w.ole("?SMWORD").at(244, 316, 1, 1).hide().id();
}

rt::ui::ListRow DataView::shownRow(const QxlistRow& row) const {
    rt::ui::ListRow shown;
    const auto& columns = window_.control(list_).state().list.columns;
    // One cell per value of the row, formatted with the picture of the list column at the same
    // position; a value beyond the list's columns gets no picture.
    for (std::size_t k = 0; k < row.A.size(); ++k) {
        shown.cell(shownCell(row.A[k], k < columns.size() ? columns[k].picture : std::string()));
    }
    return shown;
}

std::vector<QxlistRow> DataView::listRows() const {
    std::vector<QxlistRow> list;
    // Until the list is filled the exports get no rows at all.
    if (filled_) {
        list.reserve(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            list.push_back(listRowOf(rows_.row(i)));
        }
    }
    return list;
}

void DataView::fill() {
    filled_ = true;
    count_ = static_cast<std::int32_t>(rows_.size());
    // The page holds the list's own item count; before the list reports one (0), the count comes
    // from its height, and it is never less than 1.
    const int items = std::max(
        1, list().items() > 0 ? list().items() : rt::ui::visibleItems(list().rect().height, true));
    pager_.reset(rows_.size(), static_cast<std::size_t>(items));
    showPage();
}

// Reads a slice of the fill into the rows, with no wait in between, and shows what arrived;
// the next slice follows the events the person gave meanwhile.
void DataView::readSlice() {
    if (!fill_.running()) {
        return;
    }
    // The first read uses firstSlice, which is sized separately from the later slices.
    const std::size_t wanted = rows_.empty() ? shell::ListFill::firstSlice : shell::ListFill::slice;
    bool read = true;
    rows_.addWritten([&] {
        // The callback posts a non-user fillEvent to this window through the thread's event queue;
        // it captures the queue and the window's id, not the view.
        read = fill_.advance(wanted, [events = rt::ui::threadEvents(), window = window_.id()] {
            rt::ui::Event next;
            next.kind = EventKind::User;
            next.window = window;
            next.code = fillEvent;
            next.fromUser = false;
            events->post(std::move(next));
        });
    });
    count_ = static_cast<std::int32_t>(rows_.size());
    // Before the first fill() the rows are only counted; the page appears at fill().
    if (filled_) {
        pager_.grow(rows_.size());
        showPage();
    }
    showFillState();
    // The next slice is requested only after this one read something and the fill still runs.
    // Posting to the queue lets the person's pending events go first. Otherwise nothing is posted
    // here, so reading resumes only on a fillEvent from elsewhere, such as the callback above.
    if (read && fill_.running()) {
        window_.postUser(fillEvent);
    }
}

// While the fill runs the view says so and offers to stop it; printing, exporting and sorting
// wait for the whole list (a stopped list is not whole).
void DataView::showFillState() {
    const bool running = fill_.running();
    window_.control(stop_).hide(!running);
    window_.control(fillState_)
        .setText(running           ? cp("Učitavanje popisa...")
                 : fill_.stopped() ? cp("Učitavanje prekinuto")
                                   : std::string());
    // Printing and exporting need the whole list, but the sort buttons need only that reading has
    // ended, so a stopped list can be sorted but not printed.
    for (const int id : {print_, direct_, spreadsheet_, document_}) {
        window_.control(id).enable(whole());
    }
    for (int n = 0; n < sortButtons; ++n) {
        window_.control(sortFirst_ + n).enable(!running);
    }
    window_.display();
}

void DataView::stopFill() {
    fill_.stop();
    showFillState();
}

void DataView::showPage() {
    // The pager decides which row is selected and where the scroll thumb sits; refreshRows then
    // pulls the page through the row source set in createList.
    list().setSelected(static_cast<int>(pager_.selected()));
    list().setThumb(pager_.thumb());
    list().refreshRows();
    window_.display();
}

// The list's columns: as designed while the layout holds no format; else the layout's format
// with the layout's columns over it, the columns past the layout's count + 1 hidden.
std::vector<rt::ui::ListColumn> columnsOfLayout() {
    auto columns = designedFormat();
    const std::string format = QXISPIS->QXSTRING.clipped();
    if (format.empty()) {
        return columns;
    }
    // Stored columns replace the designed ones position by position, as far as both lists go.
    const auto stored = parseFormat(format);
    for (std::size_t k = 0; k < columns.size() && k < stored.size(); ++k) {
        columns[k] = stored[k];
    }
    for (int a = 1; a <= shownColumns; ++a) {
        const auto k = static_cast<std::size_t>(a - 1);
        rt::ui::ListColumn& column = columns[k];
        // Only the layout's columns plus one more stay visible: with COLBROJ 3, columns 1 to 4
        // take their title, picture, width and alignment from the layout, and columns 5 onward get
        // width 0.
        if (a > QXISPIS->COLBROJ + 1) {
            column.width = 0;
            continue;
        }
        column.header = QXISPIS->COLNAZIV[k].clipped();
        column.picture = QXISPIS->COLPICTURE[k].clipped();
        column.width = QXISPIS->COLSIRINA[k];
        const std::string_view align = rt::clip(QXISPIS->COLPOZ[k].view());
        // An alignment other than L, R or C keeps the one from the format.
        if (align == "L") {
            column.align = rt::ui::Align::Left;
        } else if (align == "R") {
            column.align = rt::ui::Align::Right;
        } else if (align == "C") {
            column.align = rt::ui::Align::Center;
        }
    }
    return columns;
}

void DataView::createList() {
    auto& rows = window_.list("?LIST1").at(2, listTop, fullWidth - 4, fullHeight - listTop - 16);
    rows.setImmediate().setVScroll(true);
    for (auto& column : columnsOfLayout()) {
        rows.addColumn(std::move(column));
    }
    list_ = rows.id();
    // The list shows pager_.shown() rows, and none before fill(). List row r (counted from 1) is
    // the rows' entry pager_.top() + r - 1.
    rows.setFrom(rt::ui::ListSource{[this] { return filled_ ? pager_.shown() : std::size_t{0}; },
                                    [this](std::size_t row) {
                                        return shownRow(
                                            listRowOf(rows_.row(pager_.top() + row - 1)));
                                    }});
    // The format as the list now has it, kept in the buffer for the layout save.
    QXISPIS->QXSTRING = formatText(rows.state().list.columns);
}

void DataView::open() {
    declare();
    window_.open();
    // Read before any printing in this view.
    R_PDFPRINTER = readPdfPrinter();
    // The caption and createList read the QXISPIS buffer after this lookup, so it must come before
    // them.
    findLayout(key_, lozinka_);
    // The name of the list's file only: its folder (the working folder's "Podloge") is the
    // same for every list.
    window_.setCaption("Naziv Raporta: " + std::string(QXISPIS->QXPROC.clipped()) + ".XLS");
    createList();
    // For metoda 1 or 2 the list stays empty until the first sort, because sort() ends with
    // fill().
    if (metoda_ != 1 && metoda_ != 2) {
        fill();
    }
    showFillState();
    if (fill_.running()) {
        // Esc is delivered as an AlertKey event so that takeEvent can stop the reading with it;
        // the posted fillEvent starts the reading.
        window_.alertKey(rt::ui::key::esc);
        window_.postUser(fillEvent);
    }
    // ekran 1 opens at full height, any other value folded to the toolbar.
    window_.setRect({0, 0, fullWidth, ekran_ == 1 ? fullHeight : foldedHeight});
    fitToWindow();
    excel_.INIT(&host_, excelOle_, 0, 0, 0);
    word_.INIT(&host_, wordOle_, 0, 0, 0);
    window_.display();
}

void DataView::sort(int column) {
    window_.update();
    rows_.sort(column, num_ == 1, plus_ == 1);
    fill();
}

void DataView::print(bool preview) {
    // Nothing prints for metoda 10 or while rows are still missing.
    if (metoda_ == 10 || !whole()) {
        return;
    }
    if (!preview) {
        // With GLO_ODABIRISPISA at 1 the report goes straight to the current printer without a
        // preview; it is set back to 0 after either kind of print.
        GLO_ODABIRISPISA = 1;
    }
    QXISPISSTANDARD(rows_.all());
    GLO_ODABIRISPISA = 0;
}

void DataView::saveLayoutAndEdit() {
    // With no stored layout, one is added first under the key cut to the key width and this
    // variant, and the person is told of it.
    if (!readCurrentLayout()) {
        QXISPIS->QXPROC = key_.substr(0, std::min(key_.size(), layoutKeyWidth));
        QXISPIS->QXLOZINKA = lozinka_;
        QXISPIS.add();
        rt::ui::message(newLayoutMessage());
    }
    const std::string format = formatText(list().state().list.columns);
    // The format text is cut to its first 1024 characters.
    QXISPIS->QXSTRING = format.substr(0, std::min<std::size_t>(format.size(), 1024));
    for (int a = 1; a <= shownColumns; ++a) {
        // List columns are counted from 1, and a negative width is stored as 0.
        QXISPIS->COLSIRINA[a - 1] = std::max(0, list().column(a).width);
    }
    // The layout editor opens even when the save fails, after the error is shown.
    if (!QXISPIS.put()) {
        rt::ui::message(rt::errorText());
    }
    PODESIPRIKAZ();
}

void DataView::choosePrinter() {
    services::choosePrinter("Odaberi  Printer");
}

void DataView::fold() {
    const rt::ui::Rect r = window_.rect();
    // Unfolding sets width 290 and the full height; folding keeps the current width.
    if (r.height == foldedHeight) {
        window_.setRect({r.x, r.y, 290, fullHeight});
    } else {
        window_.setRect({r.x, r.y, r.width, foldedHeight});
    }
    fitToWindow();
}

// The list takes the window's width and height under the sort buttons, with "Broj slogova:"
// under it; the buttons above keep their places. Folded, only the buttons show, and the list
// keeps the height of the unfolded window (its page holds as many rows as it will show).
void DataView::fitToWindow() {
    const rt::ui::Rect r = window_.rect();
    // Folded means shorter than 74 units. The list is then laid out for the full height of 330, so
    // its page keeps the size it will show when unfolded.
    const bool folded = r.height < listTop + 3 * countHeight; // about the folded height
    const int height = folded ? fullHeight : r.height;
    // At full height countTop is 316, so the list is 316 - 32 - 2 = 282 high; the count line never
    // goes above y 46.
    const int countTop = std::max(listTop + countHeight, height - countHeight);
    // The list is never narrower than 20 units.
    list().setRect({2, listTop, std::max(20, r.width - 4), countTop - listTop - 2});
    window_.control(countPrompt_).setRect({2, countTop, 50, 10});
    window_.control(countValue_).setRect({54, countTop, 40, 10});
    window_.control(fillState_).setRect({98, countTop, 120, 10});
}

void DataView::takeSized() {
    fitToWindow();
    // The page size follows the list's new item count only once the list is filled and reports a
    // count.
    if (filled_ && list().items() > 0) {
        pager_.setPage(static_cast<std::size_t>(list().items()));
        showPage();
    }
}

void DataView::exportSpreadsheet() {
    if (!whole()) {
        return;
    }
    // Export goes ahead only for the whole list; tellExport reports where the file went or why it
    // failed.
    tellExport(exportToSpreadsheet(excel_, &host_, excelOle_, QXISPIS->QXPROC.clipped(), listRows(),
                                   *QXISPIS),
               "Tablica je spremljena", "Tablica nije spremljena");
}

void DataView::exportDocument() {
    if (!whole()) {
        return;
    }
    tellExport(exportToDocument(word_, &host_, wordOle_, QXISPIS->QXPROC.clipped(), listRows(),
                                *QXISPIS, organisationName()),
               "Dokument je spremljen", "Dokument nije spremljen");
}

bool DataView::press(int control) {
    // A sort button pressed while reading does nothing and keeps the window open; its number is
    // 1-based, so button A sorts by column 1.
    if (control >= sortFirst_ && control < sortFirst_ + sortButtons) {
        if (!fill_.running()) {
            sort(control - sortFirst_ + 1);
        }
        return true;
    }
    if (control == stop_) {
        stopFill();
        return true;
    }
    struct Button {
        int id;
        void (*action)(DataView&);
        bool closes;
    };
    // Each button's action and whether the window closes after it. Only the preview print and
    // "Zatvori" close; "Zatvori" has nothing to do first.
    const Button buttons[] = {
        {print_, [](DataView& view) { view.print(true); }, true},
        {direct_, [](DataView& view) { view.print(false); }, false},
        {spreadsheet_, [](DataView& view) { view.exportSpreadsheet(); }, false},
        {document_, [](DataView& view) { view.exportDocument(); }, false},
        {printer_, [](DataView& view) { view.choosePrinter(); }, false},
        {help_, [](DataView&) { showReportHelp(); }, false},
        {settings_, [](DataView& view) { view.saveLayoutAndEdit(); }, false},
        {close_, [](DataView&) {}, true},
        {fold_, [](DataView& view) { view.fold(); }, false},
    };
    const auto button = std::find_if(std::begin(buttons), std::end(buttons),
                                     [control](const Button& b) { return b.id == control; });
    // A control that matches no button keeps the window open.
    if (button == std::end(buttons)) {
        return true;
    }
    button->action(*this);
    return !button->closes;
}

void DataView::run() {
    open();
    ENTERBYTABCLASS keys;
    keys.INIT(1);
    while (auto event = window_.nextEvent()) {
        // Events that keys.TAKEEVENT claims never reach takeEvent.
        if (keys.TAKEEVENT()) {
            continue;
        }
        // The loop ends when the event source has no more events or when takeEvent answers false.
        if (!takeEvent(*event)) {
            break;
        }
    }
}

// One event of the window; false when it closes the window.
bool DataView::takeEvent(const rt::ui::Event& event) {
    if (event.kind == EventKind::User && event.code == fillEvent) {
        readSlice();
    } else if (event.kind == EventKind::AlertKey && event.key == rt::ui::key::esc) {
        // Esc while the list is read stops the reading, and the window stays with the rows
        // read so far; afterwards Esc closes the window as ever (the close box always does).
        if (fill_.running()) {
            stopFill();
        } else {
            window_.post(EventKind::CloseWindow);
        }
    } else if (event.control == list_ && filled_ && pager_.take(event)) {
        showPage();
    } else if (event.kind == EventKind::Sized) {
        takeSized();
    } else if (event.kind == EventKind::Accepted) {
        // Every other event keeps the window open.
        return press(event.control);
    }
    return true;
}

} // namespace

} // namespace reports

// Builds the view on the caller's thread and returns once it closes.
void PRIKAZPODATAKA(std::string_view key, std::int32_t metoda, std::int32_t ekran,
                    std::int32_t lozinka, shell::ListFill fill) {
    reports::DataView(key, metoda, ekran, lozinka, std::move(fill)).run();
}
