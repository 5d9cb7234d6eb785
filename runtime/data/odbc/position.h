// Positions of rows of SQL tables: the primary key's values of the row, optionally followed
// by the values of the order terms of the cursor that read it.
#pragma once

#include "runtime/data/driver.h"
#include "runtime/data/expression.h"

#include <optional>
#include <vector>

namespace rt::data {

struct DecodedPosition {
    std::vector<Value> key;   // primary key values
    std::vector<Value> order; // order term values (may be empty)
};

Position encodePosition(const std::vector<Value>& key, const std::vector<Value>& order);
std::optional<DecodedPosition> decodePosition(const Position& position);

} // namespace rt::data
