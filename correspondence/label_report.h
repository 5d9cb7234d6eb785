#pragma once

// The label report: the labels of the buffer ETIKETE placed one by one on sheets of a type
// from ETIKOOR, row by row, from a first row and column of the first sheet on.

#include "runtime/report/page.h"
#include "services/datamodel/datamodel_files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace correspondence {

// The place of one label: the page (from 1), its row and column on the sheet (from 0).
struct LabelPlace {
    int page = 1;
    int row = 0;
    int column = 0;

    friend bool operator==(const LabelPlace&, const LabelPlace&) = default;
};

// Where `count` labels go: from row `firstRow` of the first sheet (row 0 on later sheets)
// and column `firstColumn` of that first row (column 0 otherwise). A first row beyond the
// sheet leaves the first sheet empty; a first column beyond it, the first row. The sheet must
// have at least one row and one column.
std::vector<LabelPlace> labelPlaces(const EtikoorRecord& sheet, std::size_t count, int firstRow,
                                    int firstColumn);

// The pages of the labels (none for no labels). `step` runs after each label with the number
// placed so far; false from it cancels the report (no pages).
std::optional<std::vector<rt::report::Page>>
renderLabels(const EtikoorRecord& sheet, const std::vector<EtiketeRecord>& labels, int firstRow,
             int firstColumn, int dotsPerInch = 0,
             const std::function<bool(std::size_t)>& step = {});

} // namespace correspondence

// Prints the labels of ETIKETE on the sheet `sifra` from the row `red` and column `stupac`
// of the first sheet, through the preview. A sheet that is missing prints nothing; a sheet
// without rows or columns is refused with a message; an empty buffer prints nothing and says
// so.
void ETIKETE11(std::uint8_t sifra, std::uint8_t red, std::uint8_t stupac);
