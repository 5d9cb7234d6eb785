#pragma once

// The rows of one donor in another table (his donations, his award rows), listed beside a
// list of donors: the list follows the donor number it is given, refilling itself when the
// donor changes, and calls the table's form by name with its own "Unos", "Izmjena" and
// "Brisanje" buttons (the same on Insert, Delete, a double click or Ctrl+Enter, and in the pop-up
// menu of the right mouse button). A donor has few such rows, so all of them are held.

#include "pattern/record_image.h"
#include "runtime/data/table.h"
#include "runtime/ui/geometry.h"
#include "runtime/ui/list_model.h"
#include "services/desktop/window_catalog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt::ui {
class Window;
struct Event;
} // namespace rt::ui

namespace donations {

struct DonorRowsColumn {
    std::string header{};
    std::string field{};   // the declared field shown ("EVI:DATUM")
    std::string picture{}; // blank: as the value reads
    int width = -1;
    rt::ui::Align align = rt::ui::Align::Left;
};

struct DonorRowsConfig {
    rt::data::TableBase* table = nullptr;
    std::string tableText{}; // the table's name in the read-error message 35
    // The statement that reads the donor's rows, with one parameter: the donor number.
    std::string statement{};
    std::string numberField{}; // the row's number ("EVI:ID"), by which a row is read again
    std::size_t primaryKey = 0;
    std::string donorField{}; // the field a new row takes the donor number in
    std::vector<DonorRowsColumn> columns{};
    shell::WindowName formName{}; // the form called by name with the request
    std::string listEquate{};
    // The three buttons' texts, "&" before each one's letter: lists of one window take
    // letters of their own.
    std::array<std::string, 3> buttonTexts{"&Unos", "&Izmjena", "&Brisanje"};
    // Fills computed cells of a row from its record (the category's minimum).
    std::function<void(const std::byte* record, rt::ui::ListRow& row)> styleRow{};
    // The table as the server names it, whose history "Povijest promjena" shows for the row
    // selected (a button left of the three, and its key on the list); blank for none.
    std::string historyTable{};
    std::string historyWhat{}; // what the history's title names before the row's number
};

class DonorRows {
public:
    explicit DonorRows(DonorRowsConfig config);

    // Declares the list at `list` and its three buttons below it.
    void addControls(rt::ui::Window& window, rt::ui::Rect list);
    // Refills the list for `donor` when it differs from the donor of the last fill, or when
    // forced. False when the rows could not be read (message 35 shown).
    bool follow(std::int32_t donor, bool forced);
    // Handles an event of the list or its buttons; true when it was one of them. False in
    // `failed` after a read error (the window is to close).
    bool take(rt::ui::Window& window, const rt::ui::Event& event, bool& failed);
    // Whether the form that the last event taken called saved or deleted a row (the donor's
    // counts and dates may have changed with it).
    bool wroteRow() const { return wroteRow_; }

    std::int32_t donor() const { return donor_; }
    std::size_t rows() const { return rows_.size(); }
    int listId() const { return listId_; }

private:
    bool fill();
    void enable(rt::ui::Window& window);
    void callForm(rt::ui::Window& window, int request, bool& failed);
    // The request of a key or click on the list; 0 for none.
    int keyRequest(rt::ui::Window& window, const rt::ui::Event& event) const;
    // The request of one of the three buttons; 0 for another control.
    int buttonRequest(int control) const;
    bool readAgain(std::size_t row);
    // Shows the history of the selected row; false when the event was none of its.
    bool takeHistory(rt::ui::Window& window, const rt::ui::Event& event);
    std::int64_t numberOf(const pattern::RecordImage& record) const;

    DonorRowsConfig config_;
    std::vector<pattern::RecordImage> rows_;
    std::int32_t donor_ = -1; // the donor of the last fill (-1: none yet)
    bool wroteRow_ = false;
    rt::ui::Window* window_ = nullptr;
    int listId_ = 0;
    int insertId_ = 0;
    int changeId_ = 0;
    int deleteId_ = 0;
    int historyId_ = 0;
};

} // namespace donations
