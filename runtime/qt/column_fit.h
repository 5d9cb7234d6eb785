#pragma once

// Whether a list's columns show what they hold whole: a text that a column cuts with "…" is
// a fault where the column is meant to hold it. Checked for the rows the list shows and, for
// each column with a picture, for the widest value the picture typically shows (a number at
// its full width, a date, an OIB, a code: rt::widestValue), whether rows are shown or not.

#include "runtime/ui/list_model.h"

#include <string>
#include <vector>

class QTableView;
class QString;
class QWidget;

namespace rt::qt {

// The width in pixels that a cell of `view` needs to show `text` whole: the text at the
// view's font and the margins the cell keeps on either side of it.
int cellWidthFor(const QTableView& view, const QString& text);

// Adds a line to `faults` for each column of `view` (showing `list`) that cuts one of its
// shown texts or its picture's widest value, under `name`. Runs on the main thread.
void checkColumnFit(const QTableView& view, const rt::ui::ListState& list, const std::string& name,
                    std::vector<std::string>& faults);

// The same for the list control whose widgets lie in `listBox`.
void checkColumnFit(const QWidget& listBox, const rt::ui::ListState& list, const std::string& name,
                    std::vector<std::string>& faults);

} // namespace rt::qt
