#pragma once

// PRIKAZPODATAKA: the window in which every list of the program is seen before it is printed.
// It takes the rows of QXPODACI when it opens (they belong to it until it closes) and reads
// those of its fill while it shows the first (services/desktop/list_fill.h): the count grows as
// they arrive, "Prekini" or Esc stops the reading (then Esc closes), and printing, the
// exports wait for the whole list, the sort for the end of the reading. It shows the rows under
// the column layout of
// `key`, sorts them by one of the first twelve columns, exports them to a spreadsheet or a
// word-processor document, prints them through the column report (with or without the
// preview) and saves the list's format into the layout before it opens the layout editor.
// Runs on the caller's thread and returns when the user closes it.
//
// `metoda` 10: the print buttons do not print; 1 or 2: the list fills at the first sort.
// `ekran` 1: the window opens at its full height, else folded to its toolbar.
// `lozinka`: the layout variant (0 the working copy).

#include "services/desktop/list_fill.h"

#include <cstdint>
#include <string_view>

void PRIKAZPODATAKA(std::string_view key, std::int32_t metoda = 0, std::int32_t ekran = 0,
                    std::int32_t lozinka = 0, shell::ListFill fill = {});
