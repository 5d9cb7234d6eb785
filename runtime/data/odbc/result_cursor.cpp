#include "runtime/data/odbc/result_cursor.h"

#include "runtime/core/error.h"
#include "runtime/data/odbc/table_driver.h"

namespace rt::data::odbc {

bool ResultCursor::next() {
    if (!statement_) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    if (!hasResult()) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    bool failed = false;
    if (!statement_->fetch(row_, failed)) {
        if (!failed) {
            rt::setError(rt::error::RecordNotAvailable);
        }
        return false;
    }
    driver_.acceptResultRow(row_);
    return true;
}

bool ResultCursor::nextCells(std::vector<CellView>& cells) {
    cells.clear();
    if (!statement_ || !hasResult()) {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    bool failed = false;
    if (!statement_->fetchView(cells, failed)) {
        if (!failed) {
            rt::setError(rt::error::RecordNotAvailable);
        }
        return false;
    }
    return true;
}

} // namespace rt::data::odbc
