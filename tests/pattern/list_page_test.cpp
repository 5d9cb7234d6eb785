// The page of a list over rows in memory: filling, scrolling, locating and refreshing, and
// the selected row kept across a change of order or of the rows.

#include "pattern/list_page.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pattern::ListPage;

// Named rows in a sorted order, ascending ("+") or descending ("-"), read as the list's view
// reads them: a start at a row reads that row first in either direction.
class RowsInMemory final : public ListPage::Source {
public:
    explicit RowsInMemory(std::vector<std::string> rows) : rows_(std::move(rows)) { sort(); }

    void setOrder(std::string order) {
        order_ = std::move(order);
        sort();
    }
    void remove(const std::string& name) { std::erase(rows_, name); }
    void add(const std::string& name) {
        rows_.push_back(name);
        sort();
    }
    void failAt(std::string name) { failing_ = std::move(name); }
    const std::vector<std::size_t>& fetchSizes() const { return fetchSizes_; }

    ListPage::Read next() override { return read(next_); }
    ListPage::Read previous() override { return read(previous_); }
    ListPage::Entry entry() const override {
        const std::string& name = rows_.at(static_cast<std::size_t>(last_));
        ListPage::Entry e;
        for (const char c : name) {
            e.record.push_back(static_cast<std::byte>(c));
        }
        e.position = order_ + name;
        e.row = name;
        e.order = order_;
        return e;
    }
    rt::data::Position row() const override { return rows_.at(static_cast<std::size_t>(last_)); }
    void restart() override {
        next_ = 0;
        previous_ = static_cast<int>(rows_.size()) - 1;
    }
    bool startAt(const ListPage::Entry& entry) override {
        // A position read in another order does not place the rows of this one; a row that is
        // gone places the rows at the first one after its value.
        const std::string name =
            entry.order == order_ ? entry.position.substr(order_.size()) : entry.row;
        if (startAtRow(name)) {
            return true;
        }
        const auto after = std::find_if(rows_.begin(), rows_.end(), [&](const std::string& r) {
            return order_ == "-" ? r < name : r > name;
        });
        next_ = previous_ = static_cast<int>(after - rows_.begin());
        return true;
    }
    bool startAtRow(const rt::data::Position& row) override {
        const auto found = std::find(rows_.begin(), rows_.end(), row);
        if (found == rows_.end()) {
            return false;
        }
        next_ = previous_ = static_cast<int>(found - rows_.begin());
        return true;
    }
    void setFetchSize(std::size_t rows) override { fetchSizes_.push_back(rows); }

private:
    ListPage::Read read(int at) {
        if (at < 0 || at >= static_cast<int>(rows_.size())) {
            return ListPage::Read::End;
        }
        if (rows_[static_cast<std::size_t>(at)] == failing_) {
            return ListPage::Read::Fault;
        }
        last_ = at;
        next_ = at + 1;
        previous_ = at - 1;
        return ListPage::Read::Row;
    }
    void sort() {
        std::sort(rows_.begin(), rows_.end());
        if (order_ == "-") {
            std::reverse(rows_.begin(), rows_.end());
        }
    }

    std::vector<std::string> rows_;
    std::string order_ = "+";
    std::string failing_;
    int next_ = 0;
    int previous_ = -1;
    int last_ = -1;
    std::vector<std::size_t> fetchSizes_;
};

// The page as text: the rows' names, the selected one in brackets ("b [c] d").
std::string shown(const ListPage& page) {
    std::string text;
    for (int row = 1; row <= page.rows(); ++row) {
        std::string name;
        for (const std::byte b : page.at(row).record) {
            name += static_cast<char>(b);
        }
        text += (text.empty() ? "" : " ") + (row == page.choice() ? "[" + name + "]" : name);
    }
    return text;
}

// One action on the page and the page that it leaves.
struct Step {
    std::string action; // "start", "down", "up", "pgdn", "pgup", "home", "end", "refresh",
                        // "locate NAME", "at NAME", "order +|-", "remove NAME", "add NAME",
                        // "drop", "choose N", "fail NAME"
    std::string page;
    bool endReached = false; // for the scrolls
};

struct Case {
    const char* name;
    int capacity;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ListPageTest : public testing::TestWithParam<Case> {};

TEST_P(ListPageTest, ShowsTheRowsItShould) {
    const Case& c = GetParam();
    RowsInMemory rows({"a", "b", "c", "d", "e", "f", "g"});
    ListPage page(rows, [&c] { return c.capacity; });
    int number = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + ": " + step.action);
        std::istringstream words(step.action);
        std::string verb;
        std::string argument;
        words >> verb >> argument;
        bool endReached = false;
        if (verb == "start") {
            page.fillFromStart();
        } else if (verb == "down" || verb == "up") {
            endReached = page.scrollOne(verb == "up");
        } else if (verb == "pgdn" || verb == "pgup") {
            endReached = page.scrollPage(verb == "pgup");
        } else if (verb == "home" || verb == "end") {
            page.scrollEnd(verb == "home");
        } else if (verb == "refresh") {
            page.refresh();
        } else if (verb == "locate") {
            ASSERT_TRUE(argument == "-" || rows.startAtRow(argument));
            if (argument == "-") {
                rows.restart();
                while (rows.next() == ListPage::Read::Row) {
                }
            }
            page.fillAtSource();
        } else if (verb == "at") {
            EXPECT_EQ(page.fillAtRow(argument), step.page != "unchanged");
        } else if (verb == "order") {
            rows.setOrder(argument);
        } else if (verb == "remove") {
            rows.remove(argument);
        } else if (verb == "add") {
            rows.add(argument);
        } else if (verb == "drop") {
            page.dropSelected();
        } else if (verb == "choose") {
            page.choose(std::stoi(argument));
        } else if (verb == "fail") {
            rows.failAt(argument);
        } else {
            FAIL() << "no such action";
        }
        if (step.page != "unchanged") {
            EXPECT_EQ(shown(page), step.page);
        }
        EXPECT_EQ(endReached, step.endReached);
    }
}

const Case cases[] = {
    {"the first page from the start",
     3,
     {{"start", "[a] b c"}, {"add aa", "[a] b c"}, {"refresh", "[a] aa b"}}},
    {"one row at a time: the selection moves, at the edge the page slides",
     3,
     {{"start", "[a] b c"},
      {"down", "a [b] c"},
      {"down", "a b [c]"},
      {"down", "b c [d]"},
      {"up", "b [c] d"},
      {"up", "[b] c d"},
      {"up", "[a] b c"},
      {"up", "[a] b c", true}}},
    {"a page at a time: short of the end the selection moves by the rows that did not come",
     3,
     {{"start", "[a] b c"},
      {"pgdn", "[d] e f"},
      {"down", "d [e] f"},
      {"pgdn", "e f [g]", true},
      {"pgup", "b c [d]"},
      {"pgup", "[a] b c", true}}},
    {"to either end", 3, {{"end", "e f [g]"}, {"home", "[a] b c"}}},
    {"a page larger than the rows",
     10,
     {{"start", "[a] b c d e f g"}, {"pgdn", "a b c d e f [g]", true}, {"end", "a b c d e f [g]"}}},
    {"a located row on top, and near the end the rows before it",
     3,
     {{"locate c", "[c] d e"}, {"locate f", "e [f] g"}, {"locate -", "e f [g]"}}},
    {"a refresh keeps the page and the selected row",
     3,
     {{"locate c", "[c] d e"},
      {"down", "c [d] e"},
      {"refresh", "c [d] e"},
      {"remove c", "unchanged"},
      {"refresh", "[d] e f"},
      {"add ca", "unchanged"},
      {"add cb", "unchanged"},
      {"add cc", "unchanged"},
      {"choose 1", "[d] e f"},
      {"refresh", "[d] e f"}}},
    {"rows come in above the selected row: the page moves to it",
     3,
     {{"start", "[a] b c"},
      {"choose 3", "a b [c]"},
      {"add ba", "unchanged"},
      {"add bb", "unchanged"},
      {"add bc", "unchanged"},
      {"refresh", "[c] d e"}}},
    {"a deleted row: the next one takes its place, the last one at the end",
     3,
     {{"start", "[a] b c"},
      {"choose 2", "a [b] c"},
      {"remove b", "unchanged"},
      {"drop", "unchanged"},
      {"refresh", "a [c] d"},
      {"end", "e f [g]"},
      {"remove g", "unchanged"},
      {"drop", "unchanged"},
      {"refresh", "d e [f]"}}},
    {"a change of order: the page read again where its top row now stands, moved to the "
     "selected row when it is not there",
     3,
     {{"start", "[a] b c"},
      {"choose 2", "a [b] c"},
      {"order -", "unchanged"},
      {"refresh", "c [b] a"},
      {"order +", "unchanged"},
      {"refresh", "[b] c d"},
      {"choose 2", "b [c] d"},
      {"refresh", "b [c] d"}}},
    {"a change of order with the selected row far from the old top row",
     2,
     {{"start", "[a] b"},
      {"choose 2", "a [b]"},
      {"order -", "unchanged"},
      {"refresh", "[b] a"},
      {"up", "[c] b"},
      {"up", "[d] c"},
      {"down", "d [c]"},
      {"order +", "unchanged"},
      {"refresh", "[c] d"}}},
    {"the page at a row of another order, and at a row that is gone",
     3,
     {{"start", "[a] b c"},
      {"order -", "unchanged"},
      {"at e", "[e] d c"},
      {"at b", "c [b] a"},
      {"remove f", "unchanged"},
      {"at f", "unchanged"},
      {"refresh", "c [b] a"}}},
    {"a read that fails ends the fill", 3, {{"fail c", "unchanged"}, {"start", "[a] b"}}},
    {"no rows at all",
     3,
     {{"remove a", "unchanged"},
      {"remove b", "unchanged"},
      {"remove c", "unchanged"},
      {"remove d", "unchanged"},
      {"remove e", "unchanged"},
      {"remove f", "unchanged"},
      {"remove g", "unchanged"},
      {"start", ""},
      {"locate -", ""},
      {"end", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Pages, ListPageTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(ListPage, AsksForAsManyRowsAtOnceAsItWillRead) {
    RowsInMemory rows({"a", "b", "c", "d", "e", "f", "g"});
    ListPage page(rows, [] { return 5; });
    rows.startAtRow("b");
    // A locate reads its row with the page that follows; the page goes on from there.
    page.fillAtSource();
    EXPECT_EQ(shown(page), "[b] c d e f");
    // A page down starts again at the bottom row: that row comes once more.
    page.scrollPage(false);
    EXPECT_EQ(rows.fetchSizes(), (std::vector<std::size_t>{5, 4, 6}));
}

} // namespace
