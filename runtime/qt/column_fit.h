#pragma once

// Whether a list's columns show what they hold whole: a text that a column cuts with "…" is
// a fault where the column is meant to hold it. Checked for the rows the list shows and, for
// each column, for its typical value (typicalValue), whether rows are shown or not.

#include "runtime/ui/list_model.h"

#include <optional>
#include <string>
#include <vector>

class QTableView;
class QString;
class QWidget;

namespace rt::qt {

// The widest value that a list column is meant to show whole: its picture's (a number at its
// full width, a date, an OIB, a code: rt::widestValue); for a narrow column (up to eight
// characters) whose picture is a long text or none, as many digits as its designed width holds
// characters. None for a wider one (it holds names and notes, shown as far as it reaches) or a
// column sized to its content.
std::optional<std::string> typicalValue(const rt::ui::ListColumn& column);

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
