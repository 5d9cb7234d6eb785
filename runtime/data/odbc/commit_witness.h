// A statement's parameter, and the witness by which a commit whose reply was lost is found out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rt::data::odbc {

// A parameter value: NULL, a whole number, or text (sent as text of the given SQL type).
struct Parameter {
    enum class Kind : std::uint8_t { Null, Integer, Text, DecimalText } kind = Kind::Null;
    std::int64_t integer = 0;
    std::string text;

    static Parameter null() { return {}; }
    static Parameter of(std::int64_t v) { return {Kind::Integer, v, {}}; }
    static Parameter of(std::string v) { return {Kind::Text, 0, std::move(v)}; }
    static Parameter decimal(std::string v) { return {Kind::DecimalText, 0, std::move(v)}; }
};

// How to find out, after the reply to a COMMIT was lost, whether the server kept the
// transaction: a statement that selects a row its last write left, which is found when the
// transaction was kept (`keptWhenFound`) or when it was not.
struct CommitWitness {
    std::string sql;
    std::vector<Parameter> parameters;
    bool keptWhenFound = true;
};

} // namespace rt::data::odbc
