#pragma once

// The column layouts that the program brings along for its lists, so that a new office sees
// every list titled, dated and totalled before anyone has set a layout up. A shipped layout
// names its columns in the order of the list's cells (the running number first); the record
// is made from them: widths fitted to the content, date pictures, right-aligned numbers,
// totals, and the paper and print ratio that let the table fit.
//
// They are installed like the report menu's file: a layout key that the office's QXISPIS
// holds in neither variant gets the shipped layout as its master and its working copy; a key
// that the office has is never touched.

#include "services/datamodel/datamodel_files.h"

#include <string_view>
#include <vector>

namespace reports {

enum class ColumnKind {
    Text,   // left-aligned, as written
    Code,   // digits that name a row (a running number, a code, an OIB): left-aligned as texts
    Number, // right-aligned
    Date,   // a day number shown as dd.mm.yyyy (blank for none)
    Total,  // a number that the print totals
};

struct ShippedColumn {
    std::string_view title; // UTF-8
    int characters = 10;    // the widest content that the column is fitted to
    ColumnKind kind = ColumnKind::Text;
};

struct ShippedLayout {
    std::string_view key;
    std::vector<ShippedColumn> columns;
};

// The width of a column in list units: its content or its title, whichever is wider, with
// room around the text; digits count wider than letters.
int fittedWidth(const ShippedColumn& column);

// The layout record of the columns under `key` (variant 0; the caller sets the variant).
QxispisRecord shippedLayoutRecord(const ShippedLayout& layout);

// Adds the layouts whose keys the office does not have yet (master and working copy) to
// QXISPIS of the current folder, which is created when missing; answers how many keys got
// one. A failed add is left as it is: the data view then makes the layout as before.
int installLayouts(const std::vector<ShippedLayout>& layouts);

} // namespace reports
