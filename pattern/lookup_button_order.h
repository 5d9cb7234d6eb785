#pragma once

// A lookup button ("...") stands right beside the entry whose value it picks from a list. The
// form engine declares its fields before the controls a form adds, so such a button would
// come after the form's own buttons in the Tab order; here each takes its place right after
// its entry: Tab goes from the entry to its "..." and on to the next field.

namespace rt::ui {
class Window;
}

namespace pattern {

// Places every lookup button of the (not yet opened) window right after the entry, spin box
// or combo box it stands beside on the same line; a button beside none stays where it is.
void placeLookupButtonsAfterTheirEntries(rt::ui::Window& window);

} // namespace pattern
