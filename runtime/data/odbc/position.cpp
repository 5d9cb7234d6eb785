/*
 * Encodes a row's key values and order values into one position string and decodes it back. Each
 * list is a tag, its count and ';', followed by values that carry a length prefix, so a text may
 * hold any character. A key of 7 and an order text "ab" give "K1;N1:7O1;T2:ab". Decoding returns
 * an empty optional for any malformed part or leftover characters.
 */
#include "runtime/data/odbc/position.h"

#include <charconv>

namespace rt::data {

namespace {

// Each value: 'N' or 'T', its length in decimal digits, ':', its text.
void put(std::string& out, const Value& v) {
    const std::string text = v.text();
    out += v.isNumber() ? 'N' : 'T';
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads one value and moves the view past it. A failed read may leave the view partly consumed,
// but the caller then gives up on the whole position.
bool take(std::string_view& in, Value& v) {
    if (in.empty() || (in[0] != 'N' && in[0] != 'T')) {
        return false;
    }
    const bool number = in[0] == 'N';
    in.remove_prefix(1);
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), length);
    if (ec != std::errc() || end == in.data() + in.size() || *end != ':') {
        return false;
    }
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    if (in.size() < length) {
        return false;
    }
    const std::string text(in.substr(0, length));
    in.remove_prefix(length);
    // A number is rebuilt by parsing its text, so it comes back as a number value rather than a
    // text: "N2:12" yields the number 12.
    v = number ? Value(Value(text).number()) : Value(text);
    return true;
}

} // namespace

Position encodePosition(const std::vector<Value>& key, const std::vector<Value>& order) {
    Position out = "K" + std::to_string(key.size()) + ";";
    for (const auto& v : key) {
        put(out, v);
    }
    out += "O" + std::to_string(order.size()) + ";";
    for (const auto& v : order) {
        put(out, v);
    }
    return out;
}

std::optional<DecodedPosition> decodePosition(const Position& position) {
    std::string_view in = position;
    DecodedPosition d;
    for (auto* list : {&d.key, &d.order}) {
        const char tag = list == &d.key ? 'K' : 'O';
        if (in.empty() || in[0] != tag) {
            return std::nullopt;
        }
        in.remove_prefix(1);
        std::size_t count = 0;
        const auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), count);
        if (ec != std::errc() || end == in.data() + in.size() || *end != ';') {
            return std::nullopt;
        }
        in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
        for (std::size_t i = 0; i < count; ++i) {
            Value v;
            if (!take(in, v)) {
                return std::nullopt;
            }
            list->push_back(std::move(v));
        }
    }
    if (!in.empty()) {
        return std::nullopt;
    }
    return d;
}

} // namespace rt::data
