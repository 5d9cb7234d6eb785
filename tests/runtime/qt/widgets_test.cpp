// What only the widgets show: a list's page that fits exactly, its header groups and cell
// colours; message boxes with the program's icons and button texts, the standard buttons in
// Croatian; dialogs that leave the
// event loop running; the frame with its bars, wallpaper and child windows.

#include "runtime/core/thread.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/qt_driver.h"
#include "runtime/qt/request_view.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "runtime/ui/window.h"
#include "test_windows.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace qttest {
namespace {

using namespace rt::ui;
using rt::qt::GuiHost;
using rt::qt::WindowView;

// Every test here uses this fixture. SetUp points rt::ui at the Qt backend, and p is the Player
// that starts procedures and drives their windows. onGui hands a callable taking the GuiHost to
// qtWidgets().onGui and returns its result; this is how the tests read the widgets themselves.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override { rt::ui::setBackend(qtBackend()); }
    // Each test waits for its procedures to end before the variables they use go.
    void TearDown() override {}

    template <class Work>
    auto onGui(Work work) {
        return qtWidgets().onGui(work);
    }

    // Built with the fixture, before SetUp runs, since gtest constructs the fixture first. Each
    // test ends with p.endAll(), so procedures finish while the test's locals still exist.
    Player p{qtDriver()};
};

// The rows of a table view that show whole in its viewport.
int wholeRows(const QTableView& table) {
    int rows = 0;
    // A row counts only when its top is at or below the viewport's top and its bottom is at or
    // above the viewport's bottom. With a 100-pixel viewport and 16-pixel rows at 0, 16, ..., 80,
    // the row at 80 ends at 96 and counts, but the one at 96 ends at 112 and does not, giving 6.
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        if (table.rowViewportPosition(row) >= 0 &&
            table.rowViewportPosition(row) + table.rowHeight(row) <= table.viewport()->height()) {
            ++rows;
        }
    }
    return rows;
}

TEST_F(Widgets, ListShowsItsPageExactlyAndReportsRowsThatFitOnResize) {
    ListData data;
    EventLog log;
    // p.start runs the procedure and p.window finds its window by title; every read below comes
    // after a p.idle() call.
    p.start([&] { numberListProcedure(data, log); });
    const auto w = p.window("Popis brojeva");
    p.idle();
    // Takes a fresh snapshot of the list on each call, so it can be read again after the End key
    // and after the resize.
    const auto look = [&] {
        return onGui([w](GuiHost& host) {
            const auto* table = host.window(w)->root()->findChild<QTableView*>();
            const auto* bar = host.window(w)->root()->findChild<QScrollBar*>(
                QString(), Qt::FindDirectChildrenOnly);
            struct Seen {
                int rows;
                int whole;
                int spare;
                QString header;
                QColor evenColour;
                bool ownBar;
                int thumb;
            };
            (void)bar;
            // Keeps the last scroll bar that is a direct child of the table's parent. ownBar and
            // thumb are read from that bar, not from the table's own bars.
            QScrollBar* own = nullptr;
            for (auto* candidate : table->parentWidget()->findChildren<QScrollBar*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                own = candidate;
            }
            const int lastRow = table->model()->rowCount() - 1;
            // spare is the empty height under the last row, the viewport height minus that row's
            // bottom; it goes negative when the row is cut off.
            return Seen{table->model()->rowCount(),
                        wholeRows(*table),
                        table->viewport()->height() -
                            (table->rowViewportPosition(lastRow) + table->rowHeight(lastRow)),
                        table->model()->headerData(0, Qt::Horizontal).toString(),
                        table->model()->index(1, 2).data(Qt::ForegroundRole).value<QColor>(),
                        own != nullptr && own->isVisible(),
                        own != nullptr ? own->value() : -1};
        });
    };
    auto seen = look();
    EXPECT_EQ(seen.rows, 6);
    EXPECT_EQ(seen.whole, 6);
    // The model holds 6 rows, all 6 show whole, and fewer than 20 pixels stay empty under them, so
    // the rows the list reports fill its viewport.
    EXPECT_LT(seen.spare, seen.rows > 0 ? 20 : 0) << "the page fills the list";
    EXPECT_EQ(seen.header, QStringLiteral("Broj"));
    // Column 2 of row 1 carries a blue foreground, read through the model's ForegroundRole.
    EXPECT_EQ(seen.evenColour, QColor(0, 0, 255));
    EXPECT_TRUE(seen.ownBar);
    EXPECT_EQ(seen.thumb, 0);

    // End moves the list's own scroll bar from 0 to 100.
    p.ui.key(w, p.control(w, "list"), key::end);
    p.idle();
    EXPECT_EQ(look().thumb, 100);

    // After the window grows, the model holds 9 rows and all 9 show whole, so the number of rows
    // follows the list's height.
    p.ui.resize(w, {0, 0, 200, 180});
    p.idle();
    seen = look();
    EXPECT_EQ(seen.rows, 9);
    EXPECT_EQ(seen.whole, 9);
    // Pressing Zatvori ends the procedure, and p.endAll() waits for it before data and log go out
    // of scope.
    p.ui.press(w, p.ui.findPressable(w, "Zatvori"));
    p.endAll();
}

TEST_F(Widgets, FrozenColumnsStayAndColumnsOfNoWidthAreNotShown) {
    std::atomic<bool> done{false};
    p.start([&] {
        Window w("Stupci", {0, 0, 120, 70});
        auto& list = w.list("?POPIS").at(4, 4, 110, 50);
        // The final true marks the column the frozen view keeps; the second table view shows only
        // this one.
        list.addColumn({cp("Šifra"), 20, "", Align::Left, Align::Left, true});
        // Width 0 hides this column in both table views and leaves it out of p.rows.
        list.addColumn({"Skriveno", 0, ""});
        list.addColumn({"Naziv", 150, ""});
        list.addColumn({"Opis", 150, ""});
        // Three rows. The row callable's argument appears in the first cell, and p.rows reports 1
        // to 3 there.
        list.setFrom(ListSource{[] { return std::size_t{3}; },
                                [](std::size_t row) {
                                    return ListRow{}
                                        .cell(std::to_string(row))
                                        .cell("tajna")
                                        .cell(cp("Naziv Đ") + std::to_string(row))
                                        .cell("opis");
                                }});
        auto& close = w.button("&Kraj").at(4, 56, 40, 12);
        // Reads events until Kraj is accepted or nextEvent yields nothing. done records that the
        // procedure got past the loop, and it is checked after p.endAll().
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == close.id()) {
                break;
            }
        }
        done = true;
    });
    const auto w = p.window("Stupci");
    EXPECT_EQ(p.rows(w, "list"),
              (std::vector<std::string>{"1|Naziv Đ1|opis", "2|Naziv Đ2|opis", "3|Naziv Đ3|opis"}));
    const auto seen = onGui([w](GuiHost& host) {
        const auto tables = host.window(w)->root()->findChildren<QTableView*>();
        std::vector<std::vector<bool>> shown; // per table view: which columns show
        std::vector<int> left;
        // For each table view, collects which columns show and where its left edge sits in the
        // top-level window, before any scrolling.
        for (const auto* table : tables) {
            std::vector<bool> columns;
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                columns.push_back(!table->isColumnHidden(column));
            }
            shown.push_back(columns);
            left.push_back(table->mapTo(table->window(), QPoint(0, 0)).x());
        }
        // Scrolled sideways, the frozen view keeps the first column in place.
        tables.at(0)->horizontalScrollBar()->setValue(
            tables.at(0)->horizontalScrollBar()->maximum());
        // Measured after the main view is scrolled to its right end; if it equals the earlier
        // position, the frozen view did not move.
        const int frozenLeft = tables.at(1)->mapTo(tables.at(1)->window(), QPoint(0, 0)).x();
        return std::tuple{shown, tables.at(1)->isVisible(), frozenLeft == left.at(1)};
    });
    ASSERT_EQ(std::get<0>(seen).size(), 2u) << "the list and its frozen columns";
    // Table 0 shows every column but the zero-width one; table 1 shows only the first.
    EXPECT_EQ(std::get<0>(seen)[0], (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(std::get<0>(seen)[1], (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(std::get<1>(seen));
    EXPECT_TRUE(std::get<2>(seen));
    p.ui.press(w, p.ui.findPressable(w, "Kraj"));
    p.endAll();
    EXPECT_TRUE(done);
}

TEST_F(Widgets, MessageBoxShowsTheProgramsIconTextsAndButtons) {
    std::atomic<int> answer{-1};
    p.start([&] {
        // The arguments are the text with '|' as a line break, the title, the icon, the button
        // texts split at '|' with their spaces kept, and the position of the default button, 2.
        answer = message(cp("Č Ć Ž Š Đ|drugi red"), cp("Naslov Č"), Icon::Stop, " -NE- | -DA-", 2);
    });
    p.idle();
    const auto box = onGui([](GuiHost& host) {
        // requestsInOrder().at(0) is the only open request, the message box, and the cast assumes
        // it is one.
        const auto* shown = qobject_cast<QMessageBox*>(host.requestsInOrder().at(0)->widget());
        QStringList buttons;
        for (const auto* button : shown->buttons()) {
            buttons << button->text();
        }
        return std::tuple{
            shown->windowTitle(),           shown->text(),      shown->icon(),          buttons,
            shown->defaultButton()->text(), shown->isVisible(), shown->windowModality()};
    });
    EXPECT_EQ(std::get<0>(box), QString::fromUtf8("Naslov Č"));
    EXPECT_EQ(std::get<1>(box), QString::fromUtf8("Č Ć Ž Š Đ\ndrugi red"));
    // Icon::Stop shows as QMessageBox::Critical, and the default button is the second text.
    EXPECT_EQ(std::get<2>(box), QMessageBox::Critical);
    EXPECT_EQ(std::get<3>(box), (QStringList{QStringLiteral(" -NE- "), QStringLiteral(" -DA-")}));
    EXPECT_EQ(std::get<4>(box), QStringLiteral(" -DA-"));
    EXPECT_TRUE(std::get<5>(box));
    // The box is non-modal, so the event loop keeps running and other windows keep working while
    // it is up.
    EXPECT_EQ(std::get<6>(box), Qt::NonModal) << "the event loop is never nested";
    // Answered by the trimmed text. The answer is the button's 1-based position, so -DA- gives 2.
    p.ui.answerMessage("-DA-");
    p.idle();
    EXPECT_EQ(answer, 2);

    p.start(
        [&] { answer = message("Spremiti?", "", Icon::Exclamation, button::ok + button::cancel); });
    p.idle();
    const auto standard = onGui([](GuiHost& host) {
        const auto* shown = qobject_cast<QMessageBox*>(host.requestsInOrder().at(0)->widget());
        return std::pair{shown->icon(), shown->escapeButton() != nullptr
                                            ? shown->escapeButton()->text()
                                            : QString()};
    });
    // Icon::Exclamation shows as QMessageBox::Warning, and the escape button is Cancel under its
    // Croatian label.
    EXPECT_EQ(standard.first, QMessageBox::Warning);
    // The toolkit's standard buttons speak Croatian; the program still names them as it does.
    EXPECT_EQ(standard.second, QStringLiteral("Odustani"));
    // Answered by the program's name for the button, Cancel, not by the text it shows.
    p.ui.answerMessage("Cancel");
    p.endAll();
    EXPECT_EQ(answer, button::cancel);

    p.start([&] {
        answer = message("Odustati?", "Odustajanje", Icon::Question, button::yes + button::no,
                         button::no);
    });
    p.idle();
    const auto question = onGui([](GuiHost& host) {
        const auto* shown = qobject_cast<QMessageBox*>(host.requestsInOrder().at(0)->widget());
        QStringList buttons;
        for (const auto* button : shown->buttons()) {
            buttons << button->text();
        }
        // Sorted so the check does not depend on the order in which the box lists its buttons.
        buttons.sort();
        return std::pair{buttons, shown->defaultButton()->text()};
    });
    EXPECT_EQ(question.first, (QStringList{QStringLiteral("&Da"), QStringLiteral("&Ne")}));
    // The default is given explicitly as button::no, shown as &Ne.
    EXPECT_EQ(question.second, QStringLiteral("&Ne"));
    p.ui.answerMessage("Da");
    p.endAll();
    EXPECT_EQ(answer, button::yes);
}

// A window whose button counts its presses: it stays usable while another thread waits.
void counterWindow(std::atomic<int>& presses, WindowKind kind = WindowKind::Window) {
    Window w("Brojilo", {0, 0, 100, 40}, kind);
    auto& more = w.button("&Dalje").at(4, 4, 40, 14);
    auto& done = w.button("&Kraj").at(50, 4, 40, 14);
    // Counts Dalje presses until Kraj is accepted or nextEvent yields nothing. presses is atomic
    // because the test thread reads it while this loop runs.
    while (auto event = w.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == more.id()) {
            ++presses;
        } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
            break;
        }
    }
}

TEST_F(Widgets, StandardDialogsLeaveOtherThreadsUsable) {
    std::atomic<int> presses{0};
    p.start([&] { counterWindow(presses); });
    const auto counter = p.window("Brojilo");

    std::optional<std::string> file;
    // The filter string alternates labels and patterns, and ';' separates the patterns within one
    // filter.
    p.start([&] { file = fileDialog("Uvoz", "CSV datoteke|*.csv|Excel|*.xls;*.xlsx"); });
    p.idle();
    const auto filters = onGui([](GuiHost& host) {
        const auto* dialog = qobject_cast<QFileDialog*>(host.requestsInOrder().at(0)->widget());
        return std::pair{dialog->nameFilters(), dialog->isModal()};
    });
    // Each pattern becomes case-insensitive letter by letter, so *.csv turns into *.[cC][sS][vV];
    // the two xls patterns are joined by a space.
    EXPECT_EQ(filters.first,
              (QStringList{QStringLiteral("CSV datoteke (*.[cC][sS][vV])"),
                           QStringLiteral("Excel (*.[xX][lL][sS] *.[xX][lL][sS][xX])")}));
    // The dialog is not modal, which is why the counter window of the other procedure still takes
    // the press below.
    EXPECT_FALSE(filters.second);
    // The other thread's window works while the dialog is open.
    p.ui.press(counter, p.ui.findPressable(counter, "Dalje"));
    p.idle();
    EXPECT_EQ(presses, 1);
    // An open dialog takes only a file that exists.
    const std::string csv = ::testing::TempDir() + "popis.CSV";
    std::ofstream(csv) << "1;2\n";
    p.ui.answerFile(csv);
    p.idle();
    EXPECT_EQ(file, std::optional<std::string>(csv));
    // Removes the temporary file once the dialog's answer is checked.
    std::remove(csv.c_str());

    FontSpec font{"Arial", 10, colors::black, fontStyle::regular};
    bool chosen = false;
    p.start([&] { chosen = fontDialog("Font", font); });
    p.idle();
    p.ui.press(counter, p.ui.findPressable(counter, "Dalje"));
    p.idle();
    EXPECT_EQ(presses, 2);
    // The chosen face comes back as the family the font-substitution map gives for it, while the
    // size, colour and bold style are kept.
    p.ui.answerFont(FontSpec{"Times New Roman", 14, colors::red, fontStyle::bold});
    p.idle();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(font.face, "Liberation Serif");
    EXPECT_EQ(font.size, 14);
    EXPECT_EQ(font.color, colors::red);
    EXPECT_EQ(font.style & 0x0FFF, fontStyle::bold);

    Color color = colors::white;
    p.start([&] { chosen = colorDialog("Boja", color); });
    p.idle();
    const bool colourShown = onGui([](GuiHost& host) {
        // The colour dialog is the open request, and it must be visible before it is answered.
        return qobject_cast<QColorDialog*>(host.requestsInOrder().at(0)->widget())->isVisible();
    });
    EXPECT_TRUE(colourShown);
    p.ui.answerColor(Color::rgb(10, 20, 30));
    p.idle();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(color, Color::rgb(10, 20, 30));

    std::string printer = "PDF";
    p.start([&] { chosen = printerDialog("Printer", printer); });
    p.idle();
    // nullopt answers as a cancel: the dialog returns false and the printer name stays PDF.
    p.ui.answerPrinter(std::nullopt);
    p.idle();
    EXPECT_FALSE(chosen);
    EXPECT_EQ(printer, "PDF");

    p.ui.press(counter, p.ui.findPressable(counter, "Kraj"));
    p.endAll();
}

TEST_F(Widgets, ModalWindowOfAThreadBlocksOnlyThatThreadsWindows) {
    std::atomic<int> presses{0};
    std::atomic<int> dialogPresses{0};
    p.start([&] {
        Window w("Vlasnik", {0, 0, 120, 40});
        auto& open = w.button("&Dijalog").at(4, 4, 50, 14);
        auto& done = w.button("&Kraj").at(60, 4, 50, 14);
        while (auto event = w.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == open.id()) {
                // A dialog opened from inside the owner's loop; until it returns, the owner's
                // window takes no presses.
                Window dialog("Dijalog", {0, 0, 80, 40}, WindowKind::Dialog);
                auto& ok = dialog.button("&U redu").at(4, 4, 40, 14);
                while (auto inner = dialog.nextEvent()) {
                    if (inner->kind == EventKind::Accepted && inner->control == ok.id()) {
                        ++dialogPresses;
                        break;
                    }
                }
            } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
                break;
            }
        }
    });
    p.start([&] { counterWindow(presses); });
    const auto owner = p.window("Vlasnik");
    const auto counter = p.window("Brojilo");
    p.ui.press(owner, p.ui.findPressable(owner, "Dijalog"));
    const auto dialog = p.window("Dijalog");
    // While the dialog is open, the owner's Kraj is refused with DriverError, yet the counter
    // window of another procedure still counts the press below.
    EXPECT_THROW(p.ui.press(owner, p.ui.findPressable(owner, "Kraj")), DriverError);
    p.ui.press(counter, p.ui.findPressable(counter, "Dalje"));
    p.idle();
    EXPECT_EQ(presses, 1);
    p.ui.press(dialog, p.ui.findPressable(dialog, "U redu"));
    p.idle();
    EXPECT_EQ(dialogPresses, 1);
    // Once U redu has ended the dialog's loop and the dialog has gone out of scope, the owner's
    // Kraj works again.
    p.ui.press(owner, p.ui.findPressable(owner, "Kraj"));
    p.ui.press(counter, p.ui.findPressable(counter, "Kraj"));
    p.endAll();
}

// A child window of the frame that calls a window of its own and waits for it.
void callingChild(std::atomic<int>& calls) {
    Window w("Vlasnik", {0, 0, 120, 40}, WindowKind::MdiChild);
    auto& open = w.button("&Obrazac").at(4, 4, 50, 14);
    auto& done = w.button("&Kraj").at(60, 4, 50, 14);
    while (auto event = w.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == open.id()) {
            ++calls;
            // The child waits in this inner loop, so its own buttons are not served until U redu
            // is accepted.
            Window form("Obrazac", {0, 0, 80, 40});
            auto& ok = form.button("&U redu").at(4, 4, 40, 14);
            auto& list = form.button("&Popis").at(44, 4, 30, 14);
            while (auto inner = form.nextEvent()) {
                if (inner->kind == EventKind::Accepted && inner->control == ok.id()) {
                    break;
                }
                if (inner->kind == EventKind::Accepted && inner->control == list.id()) {
                    // A window meant for the frame, called by the window of its own.
                    Window called("Popis", {0, 0, 60, 30}, WindowKind::MdiChild);
                    called.setSystemMenu(true);
                    while (called.nextEvent()) {
                    }
                }
            }
        } else if (event->kind == EventKind::Accepted && event->control == done.id()) {
            break;
        }
    }
}

TEST_F(Widgets, AWindowThatAnotherWaitsForStaysAboveItAndAClickOnTheWaitingOneBringsIt) {
    std::atomic<int> calls{0};
    std::atomic<int> presses{0};
    p.start([&] {
        Window frame("Okvir", {0, 0, 400, 260}, WindowKind::Frame);
        auto& quit = frame.item("&Kraj");
        frame.open();
        // callingChild runs through rt::startThread while this loop keeps serving the frame's
        // menu.
        rt::startThread([&] { callingChild(calls); }, 0);
        while (auto event = frame.nextEvent()) {
            if (event->kind == EventKind::Accepted && event->control == quit.id()) {
                break;
            }
        }
    });
    const auto frame = p.window("Okvir");
    const auto child = p.window("Vlasnik");
    p.start([&] { counterWindow(presses); });
    const auto alone = p.window("Brojilo");
    p.ui.press(child, p.ui.findPressable(child, "Obrazac"));
    const auto form = p.window("Obrazac");
    // The window that the frame's child waits for is a dialog of the frame (the window
    // manager keeps it above); so is a window of its own that waits for nothing.
    const auto kinds = onGui([&](GuiHost& host) {
        // main is the frame's top-level widget; both windows are checked against it as their
        // parent.
        QWidget* main = host.window(frame)->root()->window();
        QWidget* shown = host.window(form)->root();
        QWidget* other = host.window(alone)->root();
        return std::tuple{shown->windowType(), shown->parentWidget() == main, other->windowType(),
                          other->parentWidget() == main};
    });
    EXPECT_EQ(std::get<0>(kinds), Qt::Dialog);
    EXPECT_TRUE(std::get<1>(kinds));
    EXPECT_EQ(std::get<2>(kinds), Qt::Dialog);
    EXPECT_TRUE(std::get<3>(kinds));

    // A click on the waiting window brings the form to the front with the keyboard.
    const int blockedButton = p.ui.findPressable(child, "Kraj");
    onGui([&](GuiHost& host) {
        // The counter is activated first so that the form is not already active; the later check
        // then shows the click brought the form to the front.
        host.window(alone)->activate();
        rt::qt::person::clickMiddle(host.window(child)->control(blockedButton)->widget());
    });
    // Polls until the form's window is the active one or the patience runs out.
    const bool formActive = p.ui.waitUntil(
        [&] {
            return onGui([&](GuiHost& host) {
                return QApplication::activeWindow() == host.window(form)->root()->window();
            });
        },
        testsupport::patience);
    EXPECT_TRUE(formActive);

    // A window meant for the frame that a window of its own calls stands above its caller:
    // a window of its own too, owned by the caller.
    p.ui.press(form, p.ui.findPressable(form, "Popis"));
    // The window the form calls is a Dialog parented to the form's window, not a subwindow of the
    // frame's MDI area.
    const auto called = p.window("Popis");
    const auto placed = onGui([&](GuiHost& host) {
        QWidget* shown = host.window(called)->root();
        return std::pair{shown->windowType(),
                         shown->parentWidget() == host.window(form)->root()->window()};
    });
    EXPECT_EQ(placed.first, Qt::Dialog);
    EXPECT_TRUE(placed.second);
    // Closing it ends the form's empty loop. Only then can U redu end the form, and only after
    // that can the child's Kraj end the child.
    p.ui.close(called);
    p.idle();
    p.ui.press(form, p.ui.findPressable(form, "U redu"));
    p.idle();
    p.ui.press(child, p.ui.findPressable(child, "Kraj"));
    p.ui.press(alone, p.ui.findPressable(alone, "Kraj"));
    p.ui.press(frame, p.ui.findPressable(frame, "Kraj"));
    p.endAll();
    EXPECT_EQ(calls, 1); // the click on the waiting window pressed nothing there
}

TEST_F(Widgets, FrameWithMenuBarToolbarStatusBarAndChildWindows) {
    EventLog log;
    std::atomic<int> presses{0};
    p.start([&] {
        Window frame(cp("Okvir Čvor"), {0, 0, 400, 260}, WindowKind::Frame);
        // A top-level menu holding one item and a separator. The next item, given no parent, sits
        // on the menu bar itself, so the bar shows &Pregled and &Odabir printer.
        auto& view = frame.menu("&Pregled");
        frame.item(cp("Sređivanje podataka"), view.id());
        frame.separator(view.id());
        auto& printer = frame.item("&Odabir printer").setStatusText("Odabir printera");
        // A tool button with no text: it shows its tip and an icon.
        auto& tool = frame.toolButton("").setIcon("nema.ico").setTip("Podesavanja rada");
        // This Line control under toolBarParent becomes the toolbar's one separator.
        frame.add(ControlKind::Line, {}, toolBarParent);
        // Text placed on the toolbar becomes a QLabel with its letters intact.
        frame.toolString(cp("Udruga | Ulica 1 | Đakovo"));
        // Given only a text, the tool button takes it as its tip as well and has no icon.
        auto& places = frame.toolButton("Mjesta");
        // setStatus(1, ...) below fills one of these zones; the check looks for that text among
        // the status bar's labels.
        frame.setStatusZones({120, -1});
        frame.setStatus(1, cp("Korisnik Šime"));
        frame.setWallpaper("nema.jpg");
        frame.open();
        // The counter opens as an MDI child, so it is the only subwindow in the frame's MDI area.
        rt::startThread([&] { counterWindow(presses, WindowKind::MdiChild); }, 0);
        while (auto event = frame.nextEvent()) {
            // Every event is logged, so after the printer item is pressed, the last entry names
            // it.
            log.add(logEntry(*event));
            if (event->kind == EventKind::Accepted && event->control == places.id()) {
                break;
            }
            (void)printer;
            (void)tool;
        }
    });
    const auto frame = p.window("Okvir");
    const auto child = p.window("Brojilo");
    p.idle();
    const auto seen = onGui([frame](GuiHost& host) {
        auto* main = qobject_cast<QMainWindow*>(host.window(frame)->root());
        QStringList bar;
        for (const auto* action : main->menuBar()->actions()) {
            bar << action->text();
        }
        QStringList tools;
        int separators = 0;
        // Walks the toolbar actions in order: separators are counted, buttons are read as
        // text/tip/icon, and labels by their text.
        for (auto* action : main->findChild<QToolBar*>()->actions()) {
            if (action->isSeparator()) {
                ++separators;
            } else if (auto* button = qobject_cast<QToolButton*>(
                           main->findChild<QToolBar*>()->widgetForAction(action))) {
                tools << button->text() + "/" + button->toolTip() + "/" +
                             (button->icon().isNull() ? "no icon" : "icon");
            } else if (auto* label = qobject_cast<QLabel*>(
                           main->findChild<QToolBar*>()->widgetForAction(action))) {
                tools << label->text();
            }
        }
        QStringList zones;
        for (const auto* zone : main->statusBar()->findChildren<QLabel*>()) {
            zones << zone->text();
        }
        QStringList children;
        for (const auto* sub : main->findChild<QMdiArea*>()->subWindowList()) {
            children << sub->windowTitle();
        }
        return std::tuple{main->windowTitle(), bar, tools, separators, zones, children};
    });
    EXPECT_EQ(std::get<0>(seen), QString::fromUtf8("Okvir Čvor"));
    EXPECT_EQ(std::get<1>(seen),
              (QStringList{QStringLiteral("&Pregled"), QStringLiteral("&Odabir printer")}));
    EXPECT_EQ(std::get<2>(seen), (QStringList{QStringLiteral("/Podesavanja rada/icon"),
                                              QString::fromUtf8("Udruga | Ulica 1 | Đakovo"),
                                              QStringLiteral("Mjesta/Mjesta/no icon")}));
    EXPECT_EQ(std::get<3>(seen), 1);
    // Uses contains because the status bar holds more than one label.
    EXPECT_TRUE(std::get<4>(seen).contains(QString::fromUtf8("Korisnik Šime")))
        << std::get<4>(seen).join('|').toStdString();
    EXPECT_EQ(std::get<5>(seen), QStringList{QStringLiteral("Brojilo")})
        << "a child in the MDI area";

    p.ui.press(child, p.ui.findPressable(child, "Dalje"));
    p.idle();
    EXPECT_EQ(presses, 1);
    const int printer = p.ui.findPressable(frame, "Odabir printer");
    p.ui.press(frame, printer);
    p.idle();
    // The menu item is reported as Accepted with its own control id.
    EXPECT_EQ(log.take().back(), "Accepted " + std::to_string(printer));
    p.ui.press(child, p.ui.findPressable(child, "Kraj"));
    // The child is closed first; Mjesta then ends the frame's loop.
    p.ui.press(frame, p.ui.findPressable(frame, "Mjesta"));
    p.endAll();
}

} // namespace
} // namespace qttest
