#pragma once

// The geometry of a label sheet (a record of ETIKOOR): where each of the ten text lines of
// the label in a given row and column lands on the page, in thousandths of an inch, and the
// values of a new sheet.

#include "runtime/report/geometry.h"
#include "services/datamodel/datamodel_files.h"

#include <string>

namespace correspondence {

inline constexpr int labelLines = 10;

// One text line of a label as the sheet stores it (line from 1 to 10).
struct LabelLine {
    int height = 0;
    int width = 0;
    int x = 0; // from the label's corner
    int y = 0;
    int fontSize = 0;
    std::string fontFace; // without leading and trailing blanks
};

LabelLine labelLine(const EtikoorRecord& sheet, int line);

// The place of line `line` of the label in `row` and `column` (both from 0) on the page.
rt::report::Rect labelLineRect(const EtikoorRecord& sheet, int row, int column, int line);

// Why a sheet cannot be printed (no columns or no rows); empty when it can.
std::string unprintableReason(const EtikoorRecord& sheet);

// The values of a new sheet: margins 200/200, pitch 2600/1400, 3 columns by 8 rows and the
// ten lines of a three-line address label with a large number.
void setNewSheetValues(EtikoorRecord& sheet);

} // namespace correspondence
