// Reading a statement's rows: bound columns, blocks of rows, and cells read one by one.
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/diagnostics.h"

#include <algorithm>
#include <string>

namespace rt::data::odbc {

// Binds each column to a char buffer one byte wider than its declared width, to leave room for the
// terminating null (width 10 gives 11 bytes). ODBC numbers columns from 1. After each fetch, the
// indicator holds the length or SQL_NULL_DATA.
bool Statement::bindColumns() {
    bound_.resize(widths_.size());
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        bound_[i].buffer.assign(widths_[i] + 1, '\0');
        if (!ok(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR,
                           bound_[i].buffer.data(), static_cast<SQLLEN>(bound_[i].buffer.size()),
                           &bound_[i].indicator))) {
            setErrorFrom(connection_->explain(diagnostic()));
            return false;
        }
    }
    columnsBound_ = true;
    return true;
}

// Without blocks, fetchRow fills row. With blocks, the current block row is copied into row, and
// strings already present in row are reused, which keeps their allocations across fetches.
bool Statement::fetch(Row& row, bool& failed) {
    failed = false;
    if (!readsBlocks()) {
        return fetchRow(row, failed);
    }
    if (!nextBlockRow(failed)) {
        return false;
    }
    row.resize(block_.size());
    for (std::size_t c = 0; c < block_.size(); ++c) {
        const CellView cell = blockCell(c);
        if (!cell) {
            row[c].reset();
        } else if (row[c]) {
            row[c]->assign(*cell);
        } else {
            row[c].emplace(*cell);
        }
    }
    return true;
}

// The views point into scratch_ or into the block's buffers, so they are valid only until the next
// fetch on this statement.
bool Statement::fetchView(std::vector<CellView>& row, bool& failed) {
    failed = false;
    if (!readsBlocks()) {
        if (!fetchRow(scratch_, failed)) {
            return false;
        }
        row.resize(scratch_.size());
        for (std::size_t c = 0; c < scratch_.size(); ++c) {
            row[c] = scratch_[c] ? CellView(*scratch_[c]) : std::nullopt;
        }
        return true;
    }
    if (!nextBlockRow(failed)) {
        return false;
    }
    row.resize(block_.size());
    for (std::size_t c = 0; c < block_.size(); ++c) {
        row[c] = blockCell(c);
    }
    return true;
}

// Block reading applies only when blocks_ is set and no column widths were given, because given
// widths mean the bindColumns path. The choice is made once and cached in blockState_. Unusable
// keeps later calls on the row-by-row path until dropBlock sets it back to Unset.
bool Statement::readsBlocks() {
    if (!blocks_ || !widths_.empty()) {
        return false;
    }
    if (blockState_ == BlockState::Unset) {
        blockState_ = bindBlock() ? BlockState::Bound : BlockState::Unusable;
    }
    return blockState_ == BlockState::Bound;
}

bool Statement::bindBlock() {
    // Cells wider than this are read one by one; a block holds about blockBytes.
    constexpr SQLLEN widestCell = 4096;
    constexpr std::size_t blockBytes = 256 * 1024;
    constexpr std::size_t mostRows = 512;
    // With no column, or a column count that cannot be read, the statement stays on the row-by-row
    // path.
    const int columns = columnCount();
    if (columns <= 0) {
        return false;
    }
    std::vector<BlockColumn> block(static_cast<std::size_t>(columns));
    std::size_t rowBytes = 0;
    for (int c = 0; c < columns; ++c) {
        const auto number = static_cast<SQLUSMALLINT>(c + 1);
        SQLLEN display = 0;
        SQLLEN octets = 0;
        SQLULEN size = 0;
        if (!ok(SQLColAttribute(stmt_, number, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr,
                                &display)) ||
            !ok(SQLColAttribute(stmt_, number, SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr,
                                &octets)) ||
            !ok(SQLDescribeCol(stmt_, number, nullptr, 0, nullptr, nullptr, &size, nullptr,
                               nullptr))) {
            return false;
        }
        // The width is the largest of display size, octet length and column size. A column whose
        // width is 0 or more than 4096 makes the whole statement read its cells one by one.
        const SQLLEN width = std::max({display, octets, static_cast<SQLLEN>(size)});
        if (width <= 0 || width > widestCell) {
            return false;
        }
        block[static_cast<std::size_t>(c)].cellWidth = static_cast<std::size_t>(width) + 1;
        rowBytes += static_cast<std::size_t>(width) + 1 + sizeof(SQLLEN);
    }
    // Each row costs width+1 plus one SQLLEN indicator per column. Three columns of width 20 with
    // an 8-byte SQLLEN give 87 bytes, and 262144/87 = 3013 is clamped to 512. One column of width
    // 4096 gives 4105 bytes, so 63 rows.
    const std::size_t rows = std::clamp<std::size_t>(blockBytes / rowBytes, 1, mostRows);
    // block_ is filled before binding, so a failure part way through finds it non-empty in
    // dropBlock, which then unbinds whatever was bound.
    block_ = std::move(block);
    bool bound =
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_BIND_TYPE,
                          reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)) &&
        ok(SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, &blockFetched_, 0));
    for (std::size_t c = 0; bound && c < block_.size(); ++c) {
        BlockColumn& column = block_[c];
        column.cells.assign(rows * column.cellWidth, '\0');
        column.indicators.assign(rows, 0);
        bound =
            ok(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, column.cells.data(),
                          static_cast<SQLLEN>(column.cellWidth), column.indicators.data()));
    }
    if (!bound) {
        dropBlock();
        return false;
    }
    // Both counters at zero make the first nextBlockRow fetch a block.
    blockFetched_ = 0;
    blockNext_ = 0;
    return true;
}

// Unbinding (and resetting the row array size to 1) runs only when a block was tried or bound.
// columnsBound_ drops as well, because SQL_UNBIND also removes the bindings made by bindColumns.
// Unset makes the next readsBlocks decide again.
void Statement::dropBlock() {
    if (blockState_ != BlockState::Unset || !block_.empty()) {
        SQLFreeStmt(stmt_, SQL_UNBIND);
        SQLSetStmtAttr(stmt_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(stmt_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        columnsBound_ = false;
    }
    block_.clear();
    blockFetched_ = 0;
    blockNext_ = 0;
    blockState_ = BlockState::Unset;
}

SQLRETURN Statement::fetchFromServer() {
    // Another thread's code runs while the driver may wait for the network.
    const rt::RuntimeUnlock unlock;
    const ServerWait waiting(connection_->watched());
    return SQLFetch(stmt_);
}

// blockNext_ counts the rows of the current block already handed out. When all have been handed
// out, the next block is fetched. With 512 rows fetched, the 513th call fetches again. The
// increment comes last, so blockCell reads row blockNext_-1.
bool Statement::nextBlockRow(bool& failed) {
    if (blockNext_ >= blockFetched_) {
        blockFetched_ = 0;
        blockNext_ = 0;
        const SQLRETURN r = fetchFromServer();
        if (r == SQL_NO_DATA) {
            return false;
        }
        if (!ok(r)) {
            setErrorFrom(connection_->explain(diagnostic()));
            failed = true;
            return false;
        }
        if (r == SQL_SUCCESS_WITH_INFO) {
            // A cell longer than its column's stated width would come cut: refuse it.
            for (const BlockColumn& column : block_) {
                for (SQLULEN i = 0; i < blockFetched_; ++i) {
                    const SQLLEN length = column.indicators[i];
                    // cellWidth includes the null byte, so a length equal to it did not fit. With
                    // width 20, cellWidth is 21, and a length of 21 is cut.
                    if (length == SQL_NO_TOTAL ||
                        (length > 0 && static_cast<std::size_t>(length) >= column.cellWidth)) {
                        setErrorFrom(connection_->explain(diagnostic()));
                        failed = true;
                        return false;
                    }
                }
            }
        }
        // A success that fetched no rows ends the rows, as SQL_NO_DATA does.
        if (blockFetched_ == 0) {
            return false;
        }
    }
    ++blockNext_;
    return true;
}

// Only valid after nextBlockRow returned true. The length is clamped to cellWidth-1, and other
// negative indicators give an empty cell.
CellView Statement::blockCell(std::size_t column) const {
    const BlockColumn& c = block_[column];
    const SQLULEN row = blockNext_ - 1;
    const SQLLEN length = c.indicators[row];
    if (length == SQL_NULL_DATA) {
        return std::nullopt;
    }
    const std::size_t size =
        length < 0 ? 0 : std::min(static_cast<std::size_t>(length), c.cellWidth - 1);
    return std::string_view(c.cells.data() + row * c.cellWidth, size);
}

bool Statement::fetchRow(Row& row, bool& failed) {
    failed = false;
    // Given widths are bound lazily on the first fetch, and again after dropBlock or a fresh
    // handle clears columnsBound_.
    if (!widths_.empty() && !columnsBound_ && !bindColumns()) {
        failed = true;
        return false;
    }
    const SQLRETURN r = fetchFromServer();
    if (r == SQL_NO_DATA) {
        return false;
    }
    if (!ok(r)) {
        setErrorFrom(connection_->explain(diagnostic()));
        failed = true;
        return false;
    }
    if (!widths_.empty()) {
        row.resize(bound_.size());
        for (std::size_t i = 0; i < bound_.size(); ++i) {
            const Bound& b = bound_[i];
            if (b.indicator == SQL_NULL_DATA) {
                row[i].reset();
            } else {
                // The indicator may report the full length of a value the buffer cut, so the copy
                // stops at the buffer size less its null byte.
                const auto length = std::min<std::size_t>(
                    b.indicator < 0 ? 0 : static_cast<std::size_t>(b.indicator),
                    b.buffer.size() - 1);
                if (row[i]) {
                    row[i]->assign(b.buffer.data(), length);
                } else {
                    row[i].emplace(b.buffer.data(), length);
                }
            }
        }
        return true;
    }
    // Unbound cells are read in column order, one SQLGetData series per column.
    const int columns = columnCount();
    row.assign(static_cast<std::size_t>(columns), Cell{});
    for (int c = 0; c < columns; ++c) {
        if (!readCell(static_cast<SQLUSMALLINT>(c + 1), row[static_cast<std::size_t>(c)])) {
            failed = true;
            return false;
        }
    }
    return true;
}

// Reads a cell in 4096-byte parts. Each part that has more after it fills the buffer except its
// null byte, so 4095 bytes are kept, and SQL_SUCCESS marks the last part. A 10000-byte text comes
// in as 4095 + 4095 + 1810. A non-NULL empty value gives an empty string.
bool Statement::readCell(SQLUSMALLINT column, Cell& cell) {
    std::string value;
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN g =
            SQLGetData(stmt_, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (g == SQL_NO_DATA) {
            break;
        }
        if (!ok(g)) {
            setErrorFrom(connection_->explain(diagnostic()));
            return false;
        }
        if (indicator == SQL_NULL_DATA) {
            cell.reset();
            return true;
        }
        const std::size_t got =
            indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                ? sizeof buffer - 1
                : static_cast<std::size_t>(indicator);
        value.append(buffer, got);
        if (g == SQL_SUCCESS) {
            break;
        }
    }
    cell = std::move(value);
    return true;
}

// Reads at most one row and closes the cursor either way. The result is nullopt on a failure,
// otherwise whether a row came.
std::optional<bool> Statement::givesRow() {
    Row row;
    bool failed = false;
    const bool found = fetch(row, failed);
    closeCursor();
    if (failed) {
        return std::nullopt;
    }
    return found;
}

} // namespace rt::data::odbc
