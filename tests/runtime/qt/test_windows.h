#pragma once

// The windows that the tests play: a form with every kind of control, and a list in
// immediate mode that pages through the numbers 1 to 50.

#include "qt_test_support.h"
#include "runtime/core/fixed_text.h"
#include "runtime/ui/window_state.h"

namespace qttest {

struct FormData {
    rt::String<20> name{"Ana"};
    long amount = 0;
    rt::String<2> active{"NE"};
    rt::String<1> sex{"M"};
    long count = 3;
    rt::String<3> group{"A+"};
    rt::String<10> word;
    rt::String<60> note;
    int page = 1;
    long done = 40;
    int answer = 0;
};

// "Obrazac sa svim kontrolama"; ends on "U redu" or the menu item "Kraj".
void formProcedure(FormData& data, EventLog& log,
                   rt::ui::WindowKind kind = rt::ui::WindowKind::Window);

struct ListData {
    rt::String<40> state;
};

// "Popis brojeva": a page of the numbers 1 to 50, moved by the scroll events; a double
// click on a header turns the order round, the right mouse button opens a pop-up menu.
void numberListProcedure(ListData& data, EventLog& log,
                         rt::ui::WindowKind kind = rt::ui::WindowKind::Window);

// "Stablo": a tree list of two nodes, the second with a node of its own under it, all
// collapsed; Expanded and Contracted unfold and fold the node of their row.
void treeListProcedure(EventLog& log);

// The window's event as the log writes it: "Accepted 5 =value".
std::string logEntry(const rt::ui::Event& event);

} // namespace qttest
