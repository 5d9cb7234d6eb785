/*
 * Converts program values into ODBC parameters one at a time, so the output list has the input's
 * size and order.
 */
#include "runtime/data/odbc/parameters.h"

namespace rt::data::odbc {

Parameter parameterOfValue(const Value& v) {
    if (v.isText()) {
        return Parameter::of(v.text());
    }
    const Number n = v.number();
    // A scale of zero marks a whole number, so its units are bound directly: 42 binds as the
    // integer 42.
    return n.scale == 0 ? Parameter::of(n.units) : Parameter::decimal(v.text());
}

std::vector<Parameter> parametersOf(const std::vector<Value>& values) {
    std::vector<Parameter> parameters;
    parameters.reserve(values.size());
    for (const Value& v : values) {
        parameters.push_back(parameterOfValue(v));
    }
    return parameters;
}

} // namespace rt::data::odbc
