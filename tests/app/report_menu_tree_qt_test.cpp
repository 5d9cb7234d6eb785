// The report menu's tree on the Qt backend, acted on with a person's mouse: a click on the
// expander in front of a collapsed section unfolds it (its entries appear under it and the box
// shows "-"), a second click folds it again, and a click on a section's text only chooses the
// row; every entry of the shipped menu shows whole under its unfolded section. Where the expander
// lies is taken from the list as it is shown: the row's rectangle on the screen and the tree
// column's indentation at the list's font.

#include "reports/report_menu.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/gui_host.h"
#include "runtime/qt/person_input.h"
#include "runtime/qt/tree_cell.h"
#include "runtime/qt/window_view.h"
#include "tests/app/qt_window_fixture.h"

#include <QImage>
#include <QTableView>
#include <fstream>

namespace app_qt {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

// Where a person sees a row of the tree and what its expander shows.
struct SeenRow {
    QPoint expander; // the middle of its box, in the list's viewport
    QPoint text;     // a point on its text
    bool plus = false;
    bool minus = false;
};

class ReportMenuTreeOnQt : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream menu("meni.inc", std::ios::binary);
        menu << cp("Davatelji||1|TAB1|Popisi davatelja\r\n"
                   "Kartica davanja|DAV_KARTICA|2|TAB8|Sva davanja jednog davatelja\r\n"
                   "Davatelji po spolu|DAV_SPOL|2|TAB3|\r\n"
                   "Šifrarnici||1|TAB1|Šifre\r\n"
                   "Županije|ZUPANIJE|2|TAB1|Popis županija\r\n");
    }

    WindowId openMenu() {
        const auto opened = start([] { ISPISI(); });
        EXPECT_EQ(opened.size(), 1u) << ui.describe();
        return opened.empty() ? 0 : opened.front();
    }

    // The row as the screen shows it: its expander's box and its sign read from the pixels.
    SeenRow look(WindowId menu, int list, int row) {
        const int level =
            ui.control(menu, list).list.rows.at(static_cast<std::size_t>(row - 1)).level;
        return widgets().onGui([=](rt::qt::GuiHost& host) {
            const QWidget* box = host.window(menu)->control(list)->widget();
            const auto* table = box->findChild<const QTableView*>();
            const QRect cell = table->visualRect(table->model()->index(row - 1, 0));
            const auto places = rt::qt::treeCellPlaces(cell, level, table->fontMetrics());
            const QImage image = table->viewport()->grab().toImage();
            const QPoint middle = places.expander.center();
            const auto dark = [&](QPoint at) { return qGray(image.pixel(at)) < 96; };
            const QPoint above(middle.x(), middle.y() - 2);
            SeenRow seen;
            seen.expander = middle;
            seen.text = QPoint(places.textLeft + 8, cell.center().y());
            seen.minus = dark(middle) && dark(middle - QPoint(2, 0)) && dark(middle + QPoint(2, 0));
            seen.plus = seen.minus && dark(above);
            return seen;
        });
    }

    void clickAt(WindowId menu, int list, QPoint at) {
        widgets().onGui([=](rt::qt::GuiHost& host) {
            const QWidget* box = host.window(menu)->control(list)->widget();
            ASSERT_TRUE(rt::qt::person::click(box->findChild<QTableView*>()->viewport(), at));
        });
        settle();
    }

    // The rows whose text runs past the list's visible width after the indentation of its
    // level and the expander's room.
    std::vector<std::string> cutRows(WindowId menu, int list) {
        std::vector<int> levels;
        for (const auto& row : ui.control(menu, list).list.rows) {
            levels.push_back(row.level);
        }
        return widgets().onGui([=](rt::qt::GuiHost& host) {
            const QWidget* box = host.window(menu)->control(list)->widget();
            const auto* table = box->findChild<const QTableView*>();
            std::vector<std::string> cut;
            for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
                const QModelIndex index = table->model()->index(row, 0);
                const QString text = index.data().toString();
                const auto places = rt::qt::treeCellPlaces(table->visualRect(index),
                                                           levels[static_cast<std::size_t>(row)],
                                                           table->fontMetrics());
                if (places.textLeft + table->fontMetrics().horizontalAdvance(text) >
                    table->viewport()->width()) {
                    cut.push_back(text.toStdString());
                }
            }
            return cut;
        });
    }

    std::vector<std::string> rows(WindowId menu, int list) {
        std::vector<std::string> shown;
        for (const auto& row : ui.rowTexts(menu, list)) {
            shown.push_back(rt::cp1250ToUtf8(row));
        }
        return shown;
    }
};

TEST_F(ReportMenuTreeOnQt, TheExpanderFoldsAndUnfoldsASectionAndItsTextOnlyChoosesIt) {
    const WindowId menu = openMenu();
    ASSERT_NE(menu, 0u);
    const int list = ui.findControl(menu, "?List1");
    ASSERT_EQ(rows(menu, list), (std::vector<std::string>{"+ Davatelji", "+ Šifrarnici"}));
    const SeenRow collapsed = look(menu, list, 2);
    EXPECT_TRUE(collapsed.plus) << "a collapsed section shows a box with \"+\"";

    // The expander of "Šifrarnici": it unfolds, and its row is the chosen one.
    clickAt(menu, list, collapsed.expander);
    EXPECT_EQ(rows(menu, list),
              (std::vector<std::string>{"+ Davatelji", "- Šifrarnici", "     Županije"}));
    EXPECT_EQ(ui.control(menu, list).list.selected, 2);
    const SeenRow unfolded = look(menu, list, 2);
    EXPECT_TRUE(unfolded.minus && !unfolded.plus) << "an unfolded section shows \"-\"";
    EXPECT_EQ(unfolded.expander, collapsed.expander);

    // An entry under it is chosen as before; then the expander folds the section again.
    clickAt(menu, list, look(menu, list, 3).text);
    const std::string note = ui.shownText(menu, ui.findControl(menu, "string:2"));
    EXPECT_EQ(rt::cp1250ToUtf8(rt::clip(note)), "Popis županija");
    clickAt(menu, list, unfolded.expander);
    EXPECT_EQ(rows(menu, list), (std::vector<std::string>{"+ Davatelji", "+ Šifrarnici"}));
    EXPECT_EQ(ui.control(menu, list).list.selected, 2);

    // A click on a section's text chooses the row and folds or unfolds nothing.
    clickAt(menu, list, look(menu, list, 1).text);
    EXPECT_EQ(rows(menu, list), (std::vector<std::string>{"+ Davatelji", "+ Šifrarnici"}));
    EXPECT_EQ(ui.control(menu, list).list.selected, 1);
    ui.close(menu);
    settle();
}

TEST_F(ReportMenuTreeOnQt, EveryEntryOfTheShippedMenuShowsWholeUnderItsSection) {
    std::ofstream("meni.inc", std::ios::binary | std::ios::trunc) << reports::shippedMenuFile();
    const WindowId menu = openMenu();
    ASSERT_NE(menu, 0u);
    const int list = ui.findControl(menu, "?List1");
    const auto sections = rows(menu, list);
    ASSERT_GE(sections.size(), 5u);
    for (int section = 1; section <= static_cast<int>(sections.size()); ++section) {
        SCOPED_TRACE(sections[static_cast<std::size_t>(section - 1)]);
        const QPoint expander = look(menu, list, section).expander;
        clickAt(menu, list, expander);
        EXPECT_GT(rows(menu, list).size(), sections.size());
        EXPECT_EQ(cutRows(menu, list), std::vector<std::string>{});
        clickAt(menu, list, expander);
        EXPECT_EQ(rows(menu, list), sections);
    }
    ui.close(menu);
    settle();
}

} // namespace

} // namespace app_qt
