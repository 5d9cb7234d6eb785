#pragma once

// The award-category list and form on a fresh database: opening the list as the main frame
// and as a pick list, and acting in it.

#include "pattern/requests.h"
#include "registers/award_categories.h"
#include "runtime/core/picture.h"
#include "runtime/ui/keys.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/window_catalog.h"
#include "services/layouts/table_use.h"
#include "tests/support/register_window_test.h"

namespace registerstest {

namespace key = rt::ui::key;
using Rows = std::vector<std::string>;

inline Rows numbers(int from, int to) {
    Rows out;
    for (int n = from; n <= to; ++n) {
        out.push_back(std::to_string(n));
    }
    return out;
}

class AwardCategoryTest : public RegisterWindowTest {
protected:
    // The 23 standard categories, added as the login adds them.
    void seed() {
        DODAJKATEGORIJEPRIZNANJA();
        rt::data::TableBase::closeAllOnThisThread();
    }

    void openList(int request = 0) {
        startProcedure(KATPRIZNAJA, request);
        list = window("Kategorije priznanja");
        ASSERT_NE(list, 0U);
    }

    // A pick list with `id` in the caller's record buffer; the chosen number in `chosen`.
    void openPickList(std::int32_t id) {
        response = -1;
        start([this, id] {
            KATPRIZNANJA.clear();
            KATPRIZNANJA->ID = id;
            rt::GLOBALREQUEST = pattern::selectRecord;
            KATPRIZNAJA();
            response = rt::GLOBALRESPONSE;
            chosen = KATPRIZNANJA->ID;
        });
        list = window("Kategorije priznanja");
    }

    void press(std::string_view button) { pressIn(list, button); }
    void keyIn(int code, char character = 0) { keyInList(list, code, character); }
    void selectId(int id) {
        idle();
        const int row = ui->findRow(list, control(list, "list"), rt::format(id, "@n5") + "|");
        ASSERT_NE(row, 0) << "no row " << id;
        ui->selectRow(list, control(list, "list"), row);
    }
    std::string selectedId() { return selectedCell(list, 0); }
    bool scrollBarShown() {
        idle();
        return ui->control(list, control(list, "list")).list.vscrollShown;
    }

    rt::ui::WindowId list = 0;
    std::atomic<std::int32_t> chosen{0};
};

} // namespace registerstest
