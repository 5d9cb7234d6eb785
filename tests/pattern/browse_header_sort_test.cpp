// The header-click sort of the browse engine over pages smaller than the table: after every
// change of order the page holds consecutive rows of the new order and the row selected
// before stays selected and in view; what the engine sends for a click and for a locate.

#include "pattern/browse.h"
#include "pattern/form.h"
#include "pattern/requests.h"
#include "runtime/data/odbc/statement_log.h"
#include "runtime/ui/keys.h"
#include "tests/support/register_window_test.h"

namespace registerstest {
namespace {

namespace key = rt::ui::key;
using Rows = std::vector<std::string>;

// A cancelled form, for the keys that call one.
pattern::FormConfig donorForm() {
    return pattern::FormConfig{
        .table = &DAVATELJI,
        .fields = {{.prompt = "Prezime:", .field = "DA:PREZIME", .picture = "@s20"}},
        .numberField = "DA:ID",
    };
}

pattern::BrowseConfig donorList(int pageRows) {
    using pattern::BrowseColumn;
    const auto column = [](const char* header, const char* field, const char* sortField) {
        return BrowseColumn{.header = header,
                            .field = field,
                            .picture = "@s20",
                            .width = 60,
                            .sortField = sortField};
    };
    return pattern::BrowseConfig{
        .caption = "Davatelji",
        .table = &DAVATELJI,
        .columns = {column("id", "DA:ID", "da:id"), column("Prezime", "DA:PREZIME", "da:prezime"),
                    column("Ime", "DA:IME", "da:ime")},
        .orders = {pattern::BrowseOrder{.tab = "Davatelji", .key = DA_KONTROLA.index}},
        .headerSort = true,
        .form = [] { pattern::Form(donorForm()).run(); },
        .listRect = {4, 20, 300, rt::ui::listHeaderHeight + rt::ui::listRowHeight * pageRows},
    };
}

// One action in the list and what it shows afterwards: the surnames of the page, the
// selected one marked with "*".
struct Step {
    enum Kind : std::uint8_t { Header, Up, Down, CancelledInsert } kind;
    const char* column = "";
    Rows page;
};

struct Case {
    const char* name;
    int pageRows;
    std::vector<Step> steps;
};

// By surname without regard to case: Anić, babić, Horvat, Kovač, Zorić. By id: Horvat,
// babić, Kovač, Anić, Zorić. By first name: Ana babić, Bruno Zorić, Ivan Horvat, Marko
// Kovač, Zoran Anić.
const Case cases[] = {
    {"the third click after a descending sort, the last row selected",
     3,
     {{Step::Down, "", {"Anić", "*babić", "Horvat"}},
      {Step::Down, "", {"Anić", "babić", "*Horvat"}},
      {Step::Header, "Prezime", {"Anić", "babić", "*Horvat"}},
      {Step::Header, "Prezime", {"Zorić", "Kovač", "*Horvat"}},
      {Step::Header, "Prezime", {"*Horvat", "Kovač", "Zorić"}}}},
    {"a selected row beyond the first page of the new order",
     2,
     {{Step::Down, "", {"Anić", "*babić"}},
      {Step::Header, "Prezime", {"Anić", "*babić"}},
      {Step::Header, "Prezime", {"*babić", "Anić"}},
      {Step::Header, "Prezime", {"*babić", "Horvat"}}}},
    {"another column, and a row at the end of the new order",
     2,
     {{Step::Down, "", {"Anić", "*babić"}},
      {Step::Down, "", {"babić", "*Horvat"}},
      {Step::Header, "id", {"*Horvat", "babić"}},
      {Step::Header, "id", {"babić", "*Horvat"}},
      {Step::Header, "Ime", {"*Horvat", "Kovač"}},
      {Step::Header, "Ime", {"*Horvat", "Zorić"}},
      {Step::Header, "Ime", {"*Horvat", "Kovač"}}}},
    {"a key returns to the tab's order from the old top row",
     3,
     {{Step::Down, "", {"Anić", "*babić", "Horvat"}},
      {Step::Header, "id", {"Horvat", "*babić", "Kovač"}},
      {Step::Down, "", {"Horvat", "babić", "*Kovač"}},
      {Step::CancelledInsert, "", {"Horvat", "*Kovač", "Zorić"}}}},
    {"a key returns to the tab's order with the selected row off the old top row's page",
     2,
     {{Step::Header, "Prezime", {"*Anić", "babić"}},
      {Step::Down, "", {"Anić", "*babić"}},
      {Step::Header, "Prezime", {"*babić", "Anić"}},
      {Step::Up, "", {"*Horvat", "babić"}},
      {Step::Up, "", {"*Kovač", "Horvat"}},
      {Step::Down, "", {"Kovač", "*Horvat"}},
      {Step::CancelledInsert, "", {"*Horvat", "Kovač"}}}},
};

class BrowseHeaderSortTest : public RegisterWindowTest {
protected:
    Rows page(rt::ui::WindowId list) {
        Rows out;
        const int chosen = selected(list);
        int n = 0;
        for (const auto& row : rows(list)) {
            const auto from = row.find('|') + 1;
            const std::string surname = row.substr(from, row.find('|', from) - from);
            out.push_back((++n == chosen ? "*" : "") + std::string(rt::trim(surname)));
        }
        return out;
    }
};

TEST_F(BrowseHeaderSortTest, TheSelectedRowStaysSelectedInEveryNewOrder) {
    sql("INSERT INTO davatelji (id, prezime, ime) VALUES (1, 'Horvat', 'Ivan'), (2, 'babić', "
        "'Ana'), (3, 'Kovač', 'Marko'), (4, 'Anić', 'Zoran'), (5, 'Zorić', 'Bruno')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startProcedure([rows = c.pageRows] { pattern::Browse(donorList(rows)).run(); });
        const auto list = window("Davatelji");
        const int listControl = control(list, "list");
        int number = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++number));
            if (step.kind == Step::Header) {
                ui->headerDoubleClick(list, listControl,
                                      ui->findColumn(list, listControl, step.column));
            } else if (step.kind == Step::Up || step.kind == Step::Down) {
                keyInList(list, step.kind == Step::Up ? key::up : key::down);
            } else {
                keyInList(list, key::insert);
                pressIn(window("Unos"), "Odustani");
            }
            idle();
            EXPECT_EQ(page(list), step.page);
        }
        ui->close(list);
        idle();
    }
}

// Twelve donors whose surnames run against their numbers (donor 1 is "P12", donor 12 "P01"),
// a page of three rows. A double click sends one statement for the page in the new order from
// the row held (no re-read of it, no count of the table, no check that it exists), a second
// only for the first page when the row is on it, and the thumb is placed from the page.
TEST_F(BrowseHeaderSortTest, AHeaderClickReadsThePageFromTheHeldRowAndPlacesTheThumb) {
    std::string values;
    for (int id = 1; id <= 12; ++id) {
        const std::string surname = (13 - id < 10 ? "P0" : "P") + std::to_string(13 - id);
        values += (id == 1 ? "(" : ",(") + std::to_string(id) + ",'" + surname + "','Ime')";
    }
    sql("INSERT INTO davatelji (id, prezime, ime) VALUES " + values);
    startProcedure([] { pattern::Browse(donorList(3)).run(); });
    const auto list = window("Davatelji");
    const int listControl = control(list, "list");
    keyInList(list, key::down);
    keyInList(list, key::down);
    idle();
    ASSERT_EQ(page(list), (Rows{"P01", "P02", "*P03"}));
    // A click sends the rows from the selected row with the answer whether the row is on the
    // first page of the new order; only when it is, the first page follows.
    struct Click {
        const char* column;
        Rows page;
        int thumb;
        std::size_t statements;
    };
    const Click clicks[] = {
        {"id", {"*P03", "P02", "P01"}, 50, 1}, // donor 10 is not on the first page by number
        {"id", {"P01", "P02", "*P03"}, 0, 2},  // descending, it is the third row of the first page
        {"id", {"*P03", "P04", "P05"}, 50, 1}, // back in the tab's order, from the row
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.column + std::string(" ") + page(list).front());
        rt::data::odbc::StatementLog log;
        ui->headerDoubleClick(list, listControl, ui->findColumn(list, listControl, click.column));
        idle();
        EXPECT_EQ(page(list), click.page);
        EXPECT_EQ(ui->control(list, listControl).list.thumb, click.thumb);
        const auto sent = log.statements();
        ASSERT_EQ(sent.size(), click.statements) << testing::PrintToString(sent);
        for (const auto& statement : sent) {
            EXPECT_EQ(statement.find("COUNT("), std::string::npos) << statement;
            EXPECT_EQ(statement.find("1=0"), std::string::npos) << statement;
        }
    }
    ui->close(list);
    idle();
}

// A pick list called with a surname alone in the record buffer locates with one statement of
// the plain range on the surname (the empty fields after it in the key left out) and shows
// the first row from there on top.
TEST_F(BrowseHeaderSortTest, ALocateOnTheSurnameAloneSendsThePlainRange) {
    sql("INSERT INTO davatelji (id, prezime, ime) VALUES (1, 'Horvat', 'Ivan'), (2, 'babić', "
        "'Ana'), (3, 'Kovač', 'Marko'), (4, 'Anić', 'Zoran'), (5, 'Zorić', 'Bruno')");
    rt::data::odbc::StatementLog log;
    startProcedure(
        [] {
            DAVATELJI.clear();
            DAVATELJI->PREZIME = "h";
            pattern::Browse(donorList(3)).run();
        },
        pattern::selectRecord);
    const auto list = window("Davatelji");
    EXPECT_EQ(page(list), (Rows{"*Horvat", "Kovač", "Zorić"}));
    std::vector<std::string> locates;
    for (const auto& statement : log.statements()) {
        if (statement.find("`prezime` >") != std::string::npos) {
            locates.push_back(statement);
        }
    }
    ASSERT_EQ(locates.size(), 1u) << testing::PrintToString(log.statements());
    EXPECT_NE(locates.front().find("WHERE ((`prezime` >= ?)) ORDER BY"), std::string::npos)
        << locates.front();
    ui->close(list);
    idle();
}

} // namespace
} // namespace registerstest
