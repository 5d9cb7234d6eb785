// The cursor over the rows of a statement sent through a table's SQL property.
#pragma once

#include "runtime/core/error.h"
#include "runtime/data/driver.h"
#include "runtime/data/odbc/api.h"

#include <memory>
#include <optional>

namespace rt::data::odbc {

class TableDriver;

// Reads the rows of a statement sent through the SQL property, column k into field k.
class ResultCursor final : public Cursor {
public:
    ResultCursor(TableDriver& driver, std::unique_ptr<Statement> statement)
        : driver_(driver), statement_(std::move(statement)) {
        statement_->fetchInBlocks();
    }

    bool startAtBeginning() override { return unsupported(); }
    bool startAtValue() override { return unsupported(); }
    bool startAtPosition(const Position&) override { return unsupported(); }
    bool next() override;
    bool previous() override {
        rt::setError(rt::error::RecordNotAvailable);
        return false;
    }
    Position position() const override { return {}; }
    bool nextCells(std::vector<CellView>& cells) override;

private:
    // Whether the statement returns rows at all (a statement without a result reads none).
    bool hasResult() {
        if (!columns_) {
            columns_ = statement_->columnCount();
        }
        return *columns_ > 0;
    }
    static bool unsupported() {
        rt::setFileSystemError("SQL", "a statement's rows are read forward only");
        return false;
    }

    TableDriver& driver_;
    std::unique_ptr<Statement> statement_;
    std::optional<int> columns_;
    Row row_;
};

} // namespace rt::data::odbc
