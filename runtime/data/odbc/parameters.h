// The program's values as ODBC statement parameters.
#pragma once

#include "runtime/data/expression.h"
#include "runtime/data/odbc/api.h"

#include <vector>

namespace rt::data::odbc {

// A text as text, a whole number as an integer, a number with decimals as its decimal text.
Parameter parameterOfValue(const Value& v);

std::vector<Parameter> parametersOf(const std::vector<Value>& values);

} // namespace rt::data::odbc
