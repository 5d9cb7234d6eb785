/*
 * Implements a small expression language over table records. A lexer and a recursive-descent
 * parser turn text into a tree of shared Expression nodes, and names in it are resolved through a
 * Binder to record fields or to bound getters. Values are texts or fixed-point Numbers (64-bit
 * units and up to six decimal places), and arithmetic on them is done in 128-bit integers and
 * rounded back. A parsed tree is either evaluated against a raw record buffer or translated into
 * an SQL fragment whose placeholders carry the literal and bound values. Order texts parse into
 * signed terms, and keyOrder builds the same kind of terms from a declared key.
 */
#include "runtime/data/expression.h"

#include "runtime/core/croatian_case.h"
#include "runtime/core/croatian_collation.h"
#include "runtime/core/text.h"
#include "runtime/data/field_access.h"

#include <algorithm>
#include <cctype>

namespace rt::data {

// ---- values ---------------------------------------------------------------------------

namespace {

// A 128-bit intermediate, so that aligning scales and multiplying two 64-bit unit counts do not
// wrap before the result is rounded.
__extension__ typedef __int128 Wide;

// The most decimal places a Number keeps; longer results are rounded down to this scale by
// fromWide.
constexpr std::uint8_t maxScale = 6;

constexpr Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

// Drops one decimal place per step, rounding half away from zero: units 1234567 at scale 7 give q
// 123456 with remainder 7, so 123457 at scale 6; units -1234565 give q -123456 with remainder -5,
// so -123457.
Number fromWide(Wide units, int scale) {
    while (scale > maxScale) {
        const bool negative = units < 0;
        Wide q = units / 10;
        const Wide r = units % 10;
        if (r >= 5 || r <= -5) {
            q += negative ? -1 : 1;
        }
        units = q;
        --scale;
    }
    return Number{static_cast<std::int64_t>(units), static_cast<std::uint8_t>(scale)};
}

// Both numbers at one scale, as wide integers.
std::pair<Wide, Wide> aligned(Number a, Number b, int& scale) {
    // Scales the coarser number up to the finer one: 1.5 (15, scale 1) and 2 (2, scale 0) become
    // 15 and 20 at scale 1.
    scale = std::max(a.scale, b.scale);
    return {Wide{a.units} * pow10(scale - a.scale), Wide{b.units} * pow10(scale - b.scale)};
}

// Digits beyond this many are dropped (they could not be kept anyway).
constexpr Wide digitLimit = pow10(30);

// The digits from `i` on (one decimal point among them) as units and scale; `i` is left after
// them, and `digits` tells whether there was one.
std::pair<Wide, int> readDigits(std::string_view text, std::size_t& i, bool& digits) {
    Wide units = 0;
    int scale = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Once 10^30 is reached, later digits are read but ignored, and the scale is not
            // raised for them, so the value keeps its leading digits.
            if (units < digitLimit) {
                units = units * 10 + (c - '0');
                scale += point ? 1 : 0;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return {units, scale};
}

// The leading decimal number of a text; nullopt when the text has none.
std::optional<Number> parseNumber(std::string_view text, bool whole) {
    // The min turns npos (an all-space text) into the end, so such a text has no digits and gives
    // nullopt.
    std::size_t i = std::min(text.find_first_not_of(' '), text.size());
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    bool digits = false;
    const auto [units, scale] = readDigits(text, i, digits);
    // With whole set, only spaces may follow the digits: " -12.50 " gives -1250 at scale 2, but
    // "12abc" gives nullopt, while without whole it gives 12.
    if (!digits || (whole && text.find_first_not_of(' ', i) != std::string_view::npos)) {
        return std::nullopt;
    }
    return fromWide(negative ? -units : units, scale);
}

} // namespace

// Writes the units' digits and puts the point scale places from the right, padding with leading
// zeros first: units -5 at scale 3 become "5", then "0005", then "0.005", then "-0.005".
std::string Value::text() const {
    if (const auto* s = std::get_if<std::string>(&v_)) {
        return *s;
    }
    const Number n = std::get<Number>(v_);
    const bool negative = n.units < 0;
    const Wide magnitude = negative ? -Wide{n.units} : Wide{n.units};
    std::string digits = std::to_string(static_cast<unsigned long long>(magnitude));
    if (n.scale > 0) {
        if (digits.size() <= n.scale) {
            digits.insert(0, n.scale + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - n.scale, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

Number Value::number() const {
    if (const auto* s = std::get_if<std::string>(&v_)) {
        // A text that does not start with a number (after spaces and a sign) counts as zero;
        // "12abc" counts as 12.
        return parseNumber(*s, false).value_or(Number{});
    }
    return std::get<Number>(v_);
}

// A text is true when it holds any character other than a space, a number when its units are
// nonzero.
bool Value::truth() const {
    if (const auto* s = std::get_if<std::string>(&v_)) {
        return s->find_first_not_of(' ') != std::string::npos;
    }
    return std::get<Number>(v_).units != 0;
}

// Returns -1, 0 or 1. Two numbers compare by value at a common scale, so 1.50 equals 1.5. A number
// against a text compares numerically only when the whole text, spaces aside, is a number: 10
// equals " 10 ", but 10 against "10a" falls to text comparison. Otherwise both sides are compared
// as clipped texts in Croatian collation.
int compareValues(const Value& a, const Value& b) {
    std::optional<Number> x;
    std::optional<Number> y;
    if (a.isNumber() && b.isNumber()) {
        x = a.number();
        y = b.number();
    } else if (a.isNumber() || b.isNumber()) {
        // A number against a text: numerically when the text is a number.
        const Value& text = a.isNumber() ? b : a;
        if (parseNumber(text.text(), true)) {
            x = a.number();
            y = b.number();
        }
    }
    if (x && y) {
        int scale = 0;
        const auto [p, q] = aligned(*x, *y, scale);
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    const std::string s = a.text();
    const std::string t = b.text();
    return rt::compareCroatian(rt::clip(s), rt::clip(t), false);
}

// ---- binder ---------------------------------------------------------------------------

namespace {

// Case-insensitive equality by ASCII toupper, used for binding names and table prefixes.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Reads a fixed-size buffer as text, stopping at the first NUL if there is one within capacity,
// then clips it.
std::string textOf(const char* data, std::size_t capacity) {
    std::string_view v(data, capacity);
    const auto zero = v.find('\0');
    if (zero != std::string_view::npos) {
        v = v.substr(0, zero);
    }
    return std::string(rt::clip(v));
}

} // namespace

// Bindings are appended, never replaced; resolve searches from the back, so rebinding a name
// shadows the earlier binding.
Binder& Binder::bind(std::string_view name, std::function<Value()> getter) {
    bindings_.push_back({std::string(name), std::move(getter)});
    return *this;
}

// The variable is captured by reference and read at each evaluation, so it must outlive every
// expression bound to it; its current value, not the value at binding time, is used.
Binder& Binder::bind(std::string_view name, const std::int32_t& variable) {
    return bind(name, [&variable] { return Value(std::int64_t{variable}); });
}

Binder& Binder::bind(std::string_view name, const std::uint32_t& variable) {
    return bind(name, [&variable] { return Value(std::int64_t{variable}); });
}

Binder& Binder::bind(std::string_view name, const std::uint16_t& variable) {
    return bind(name, [&variable] { return Value(std::int64_t{variable}); });
}

// Captures the pointer, not the text: the buffer is read again each time the value is needed.
Binder& Binder::bindText(std::string_view name, const char* data, std::size_t capacity) {
    return bind(name, [data, capacity] { return Value(textOf(data, capacity)); });
}

Binder& Binder::bindRecord(const TableDeclaration& table,
                           std::function<const std::byte*()> record) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        // Each field is bound under its declared name; record() is called on each evaluation, so
        // the getter may point to a different record each time, and the table must outlive the
        // binding.
        bind(table.fields[i].name, [&table, i, record] { return fieldValue(table, i, record()); });
    }
    return *this;
}

std::optional<ExpressionPtr> Binder::resolve(std::string_view name) const {
    if (table_ != nullptr) {
        // Fields of the view's table by their full name; the bare name only when it has no
        // prefix at all (so "org:id" never falls to the view's own "ID").
        const auto i = table_->findField(name);
        // The prefix before the colon is compared case-insensitively with the table's prefix, so
        // with prefix ORG "org:id" becomes a field node, while a name with another prefix goes on
        // to the bindings.
        if (i && (name.find(':') == std::string_view::npos ||
                  sameName(name.substr(0, name.find(':')), table_->prefix))) {
            auto e = std::make_shared<Expression>();
            e->kind = Expression::Kind::Field;
            e->field = *i;
            e->name = std::string(name);
            return e;
        }
    }
    // The latest binding of a name wins.
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
        // A bound node keeps a copy of the getter, so later bindings of the same name do not
        // change expressions already parsed.
        if (sameName(it->name, name)) {
            auto e = std::make_shared<Expression>();
            e->kind = Expression::Kind::Bound;
            e->name = std::string(name);
            e->bound = it->getter;
            return e;
        }
    }
    return std::nullopt;
}

// ---- parser ---------------------------------------------------------------------------

namespace {

// A default token is End, which next returns once the input is used up.
struct Token {
    enum class Kind { End, Number, Text, Name, Op } kind = Kind::End;
    std::string text;
};

// Splits the text into tokens on demand; the parser holds one token of lookahead.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}

    Token next() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) {
            ++pos_;
        }
        if (pos_ >= s_.size()) {
            return {};
        }
        const char c = s_[pos_];
        // A number may start with a point, as in ".5"; a point followed by a non-digit is read as
        // an operator and rejected.
        if (digitAt(pos_) || (c == '.' && digitAt(pos_ + 1))) {
            return number();
        }
        if (c == '\'' || c == '"') {
            return text(c);
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            return name();
        }
        return op(c);
    }

private:
    bool digitAt(std::size_t at) const {
        return at < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at]));
    }

    Token number() {
        const std::size_t start = pos_;
        // Points are taken without limit, so "1.2.3" is one token; parsePrimary then rejects it as
        // a bad number.
        while (digitAt(pos_) || (pos_ < s_.size() && s_[pos_] == '.')) {
            ++pos_;
        }
        return {Token::Kind::Number, std::string(s_.substr(start, pos_ - start))};
    }

    // A text literal in `quote`s, a quote doubled inside it.
    Token text(char quote) {
        std::string text;
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size()) {
                throw ExpressionError("unterminated text literal");
            }
            if (s_[pos_] != quote) {
                text += s_[pos_++];
                continue;
            }
            // A doubled quote stands for one quote: 'it''s' reads as it's. Either quote kind may
            // open a literal, and only the same kind closes it.
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
                text += quote;
                pos_ += 2;
                continue;
            }
            ++pos_;
            return {Token::Kind::Text, text};
        }
    }

    // A colon may appear inside a name, so prefixed field names such as "org:id" stay one token.
    Token name() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                    s_[pos_] == '_' || s_[pos_] == ':')) {
            ++pos_;
        }
        return {Token::Kind::Name, std::string(s_.substr(start, pos_ - start))};
    }

    Token op(char c) {
        // Two-character operators are tried first so that "<=" is not split into "<" and "=". The
        // "~" forms are negations: "~=" is not equal, "~>" is not greater (so <=) and "~<" is not
        // less (so >=).
        static const char* const twoChar[] = {"<>", "~=", "<=", ">=", "=<", "=>", "~<", "~>"};
        for (const char* two : twoChar) {
            if (s_.substr(pos_, 2) == two) {
                pos_ += 2;
                return {Token::Kind::Op, two};
            }
        }
        // Any other character, such as ";" or "%", throws with the character in the message.
        if (std::string_view("=<>+-*/&(),~").find(c) != std::string_view::npos) {
            ++pos_;
            return {Token::Kind::Op, std::string(1, c)};
        }
        throw ExpressionError(std::string("unexpected character '") + c + "'");
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Keywords and function names are matched by their uppercased spelling, so "and", "And" and "AND"
// are the same.
std::string upperAscii(std::string s) {
    for (auto& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

ExpressionPtr makeBinary(std::string op, ExpressionPtr a, ExpressionPtr b) {
    auto e = std::make_shared<Expression>();
    e->kind = Expression::Kind::Binary;
    e->op = std::move(op);
    e->args = {std::move(a), std::move(b)};
    return e;
}

ExpressionPtr makeUnary(std::string op, ExpressionPtr a) {
    auto e = std::make_shared<Expression>();
    e->kind = Expression::Kind::Unary;
    e->op = std::move(op);
    e->args = {std::move(a)};
    return e;
}

// The smallest and largest argument counts a function accepts; parseCall checks them after reading
// the arguments.
struct FunctionInfo {
    const char* name;
    std::size_t minArgs;
    std::size_t maxArgs;
};
constexpr FunctionInfo functions[] = {
    {"UPPER", 1, 1}, {"LOWER", 1, 1}, {"SUB", 3, 3},  {"INSTRING", 2, 4},
    {"LEN", 1, 1},   {"CLIP", 1, 1},  {"LEFT", 1, 2}, {"ABS", 1, 1},
};

// Precedence from loosest to tightest: OR, AND, NOT, comparisons, "&", "+" and "-", "*" and "/",
// then unary minus and plus. Each binary level is left-associative.
class Parser {
public:
    Parser(std::string_view text, const Binder& binder) : lexer_(text), binder_(binder) {
        // Reads the first token at once, so each parse method starts with token_ on its first
        // token.
        advance();
    }

    ExpressionPtr parseAll() {
        auto e = parseOr();
        // Anything left over after a complete expression, such as the ")" in "a)", is an error
        // rather than being ignored.
        if (token_.kind != Token::Kind::End) {
            throw ExpressionError("unexpected '" + token_.text + "'");
        }
        return e;
    }

    // One term of an order text: sign, expression; stops at a top-level comma.
    std::vector<OrderTerm> parseOrderTerms() {
        // An empty text gives no terms. A leading "-" marks a term descending and "+" ascending,
        // so "-A" here sorts A descending rather than negating it; "-A, B" gives A descending,
        // then B ascending.
        std::vector<OrderTerm> terms;
        while (token_.kind != Token::Kind::End) {
            OrderTerm term;
            if (isOp("+") || isOp("-")) {
                term.descending = isOp("-");
                advance();
            }
            term.expression = parseOr();
            terms.push_back(std::move(term));
            if (isOp(",")) {
                advance();
            } else if (token_.kind != Token::Kind::End) {
                throw ExpressionError("unexpected '" + token_.text + "' in order");
            }
        }
        return terms;
    }

private:
    void advance() { token_ = lexer_.next(); }
    bool isOp(std::string_view op) const {
        return token_.kind == Token::Kind::Op && token_.text == op;
    }
    bool isWord(std::string_view word) const {
        return token_.kind == Token::Kind::Name && upperAscii(token_.text) == word;
    }
    void expectOp(std::string_view op) {
        if (!isOp(op)) {
            throw ExpressionError("expected '" + std::string(op) + "'");
        }
        advance();
    }

    ExpressionPtr parseOr() {
        auto e = parseAnd();
        // Keywords are plain names, so a field or binding called OR or AND cannot be used at this
        // position.
        while (isWord("OR")) {
            advance();
            e = makeBinary("OR", e, parseAnd());
        }
        return e;
    }

    ExpressionPtr parseAnd() {
        auto e = parseNot();
        while (isWord("AND")) {
            advance();
            e = makeBinary("AND", e, parseNot());
        }
        return e;
    }

    ExpressionPtr parseNot() {
        // NOT binds looser than comparison: "NOT a = b" is NOT (a = b), and "~" is read as NOT.
        if (isWord("NOT") || isOp("~")) {
            advance();
            return makeUnary("NOT", parseNot());
        }
        return parseComparison();
    }

    // Each spelling is reduced to one canonical operator so evaluation and SQL translation handle
    // only six comparisons. Chains group from the left: "a < b < c" is (a < b) < c, comparing a
    // 0-or-1 result with c.
    ExpressionPtr parseComparison() {
        auto e = parseConcat();
        for (;;) {
            std::string op;
            if (isOp("=")) {
                op = "=";
            } else if (isOp("<>") || isOp("~=")) {
                op = "<>";
            } else if (isOp("<")) {
                op = "<";
            } else if (isOp(">")) {
                op = ">";
            } else if (isOp("<=") || isOp("=<") || isOp("~>")) {
                op = "<=";
            } else if (isOp(">=") || isOp("=>") || isOp("~<")) {
                op = ">=";
            } else {
                return e;
            }
            advance();
            e = makeBinary(op, e, parseConcat());
        }
    }

    ExpressionPtr parseConcat() {
        auto e = parseAdditive();
        while (isOp("&")) {
            advance();
            e = makeBinary("&", e, parseAdditive());
        }
        return e;
    }

    ExpressionPtr parseAdditive() {
        auto e = parseMultiplicative();
        while (isOp("+") || isOp("-")) {
            const std::string op = token_.text;
            advance();
            e = makeBinary(op, e, parseMultiplicative());
        }
        return e;
    }

    ExpressionPtr parseMultiplicative() {
        auto e = parseUnary();
        while (isOp("*") || isOp("/")) {
            const std::string op = token_.text;
            advance();
            e = makeBinary(op, e, parseUnary());
        }
        return e;
    }

    ExpressionPtr parseUnary() {
        if (isOp("-")) {
            advance();
            // Unary minus nests, so "--a" is the negation of the negation of a.
            return makeUnary("-", parseUnary());
        }
        if (isOp("+")) {
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    ExpressionPtr parsePrimary() {
        if (token_.kind == Token::Kind::Number) {
            auto e = std::make_shared<Expression>();
            // A number token is checked as a whole, so a malformed token such as "1.2.3" throws
            // here instead of being partly read.
            const auto n = parseNumber(token_.text, true);
            if (!n) {
                throw ExpressionError("bad number " + token_.text);
            }
            e->literal = Value(*n);
            advance();
            return e;
        }
        if (token_.kind == Token::Kind::Text) {
            auto e = std::make_shared<Expression>();
            e->literal = Value(token_.text);
            advance();
            return e;
        }
        if (isOp("(")) {
            advance();
            auto e = parseOr();
            expectOp(")");
            return e;
        }
        if (token_.kind == Token::Kind::Name) {
            const std::string name = token_.text;
            advance();
            // A name followed by "(" is always a function call, even if a field or binding has the
            // same name.
            if (isOp("(")) {
                return parseCall(name);
            }
            // Fields of the view's table are tried before bindings; a name neither resolves to
            // throws.
            if (auto e = binder_.resolve(name)) {
                return *e;
            }
            throw ExpressionError("unknown name " + name);
        }
        if (token_.kind == Token::Kind::End) {
            throw ExpressionError("unexpected end of expression");
        }
        throw ExpressionError("unexpected '" + token_.text + "'");
    }

    ExpressionPtr parseCall(const std::string& name) {
        // The node stores the uppercased name, which call and translate compare against.
        const std::string upperName = upperAscii(name);
        const FunctionInfo* info = nullptr;
        for (const auto& f : functions) {
            if (upperName == f.name) {
                info = &f;
            }
        }
        if (info == nullptr) {
            throw ExpressionError("unknown function " + name);
        }
        expectOp("(");
        auto e = std::make_shared<Expression>();
        e->kind = Expression::Kind::Call;
        e->name = upperName;
        if (!isOp(")")) {
            e->args.push_back(parseOr());
            while (isOp(",")) {
                advance();
                e->args.push_back(parseOr());
            }
        }
        expectOp(")");
        // Arity is checked only after all arguments are parsed: "LEFT(a, b, c)" parses fully, then
        // fails because LEFT takes at most two.
        if (e->args.size() < info->minArgs || e->args.size() > info->maxArgs) {
            throw ExpressionError("wrong number of arguments to " + upperName);
        }
        return e;
    }

    Lexer lexer_;
    const Binder& binder_;
    Token token_;
};

} // namespace

// Each call builds a new parser over the text; names are resolved against the binder at parse
// time.
ExpressionPtr parseExpression(std::string_view text, const Binder& binder) {
    return Parser(text, binder).parseAll();
}

std::vector<OrderTerm> parseOrder(std::string_view text, const Binder& binder) {
    return Parser(text, binder).parseOrderTerms();
}

// Builds one ascending or descending term per key component, each reading its field directly.
std::vector<OrderTerm> keyOrder(const TableDeclaration& table, const KeyDeclaration& key) {
    std::vector<OrderTerm> terms;
    for (const auto& c : key.components) {
        auto f = std::make_shared<Expression>();
        f->kind = Expression::Kind::Field;
        f->field = c.field;
        f->name = table.fields[c.field].name;
        OrderTerm term{f, c.descending};
        // In a case-insensitive key, text components are wrapped in UPPER so that "abc" and "ABC"
        // order together, as the key compares them.
        if (key.caseInsensitive && isText(table.fields[c.field].kind)) {
            auto call = std::make_shared<Expression>();
            call->kind = Expression::Kind::Call;
            call->name = "UPPER";
            call->args = {f};
            term.expression = call;
        }
        terms.push_back(std::move(term));
    }
    return terms;
}

// ---- evaluation -----------------------------------------------------------------------

Value fieldValue(const TableDeclaration& table, std::size_t field, const std::byte* record) {
    // Text fields give their text; Decimal fields are stored as text and parsed as a whole number,
    // an unreadable one counting as zero; every other kind is read as an integer.
    const FieldDeclaration& f = table.fields[field];
    if (isText(f.kind)) {
        return Value(fieldText(f, record));
    }
    if (f.kind == FieldKind::Decimal) {
        return Value(parseNumber(fieldText(f, record), true).value_or(Number{}));
    }
    return Value(fieldInteger(f, record));
}

Value columnValue(const TableDeclaration& table, std::size_t field, const std::byte* record) {
    const FieldDeclaration& f = table.fields[field];
    // Text fields are read through columnText instead of fieldText; other kinds are read as
    // fieldValue reads them.
    return isText(f.kind) ? Value(columnText(f, record)) : fieldValue(table, field, record);
}

namespace {

// Addition and subtraction work at the common scale: 1.5 + 2.25 is 150 + 225 at scale 2, giving
// 3.75.
Value arithmetic(const std::string& op, Number a, Number b) {
    int scale = 0;
    const auto [x, y] = aligned(a, b, scale);
    if (op == "+") {
        return Value(fromWide(x + y, scale));
    }
    if (op == "-") {
        return Value(fromWide(x - y, scale));
    }
    if (op == "*") {
        // Multiplication adds the scales and so needs no alignment: 1.5 * 2.25 is 15 * 225 = 3375
        // at scale 3, giving 3.375. Past six places the result is rounded, so 0.001 * 0.0001 gives
        // 0.
        return Value(fromWide(Wide{a.units} * Wide{b.units}, a.scale + b.scale));
    }
    // Division: to six places; by zero gives 0.
    if (y == 0) {
        return Value(Number{});
    }
    // Scaling up the dividend before dividing keeps six places; the division truncates toward
    // zero. With 1.5 / 0.5 at scale 1, 15 * 10^6 / 5 = 3000000 at scale 6, printed as "3.000000",
    // and 1 / 3 gives 0.333333.
    return Value(fromWide(x * pow10(maxScale) / y, maxScale));
}

long long wholeOf(const Value& v) {
    const Number n = v.number();
    // Drops the fraction toward zero: 3.75 gives 3 and -3.75 gives -3.
    return static_cast<long long>(n.units / static_cast<std::int64_t>(pow10(n.scale)));
}

// Runs a function named by the parser on arguments that are already evaluated; the arity checks in
// parseCall make the indexing within range.
Value call(const Expression& e, const std::vector<Value>& a) {
    const std::string& f = e.name;
    if (f == "UPPER") {
        return Value(rt::upper(a[0].text()));
    }
    if (f == "LOWER") {
        return Value(rt::lower(a[0].text()));
    }
    if (f == "SUB") {
        return Value(std::string(rt::sub(a[0].text(), wholeOf(a[1]), wholeOf(a[2]))));
    }
    if (f == "INSTRING") {
        // INSTRING's third and fourth arguments default to 1 when left out.
        const long long step = a.size() > 2 ? wholeOf(a[2]) : 1;
        const long long start = a.size() > 3 ? wholeOf(a[3]) : 1;
        return Value(
            static_cast<std::int64_t>(rt::instring(a[0].text(), a[1].text(), step, start)));
    }
    if (f == "LEN") {
        return Value(static_cast<std::int64_t>(rt::len(a[0].text())));
    }
    if (f == "CLIP") {
        return Value(std::string(rt::clip(a[0].text())));
    }
    if (f == "LEFT") {
        return Value(std::string(rt::left(a[0].text())));
    }
    if (f == "ABS") {
        Number n = a[0].number();
        // Only the sign of the units changes, so the scale is kept: -2.50 gives 2.50.
        n.units = n.units < 0 ? -n.units : n.units;
        return Value(n);
    }
    // A name outside the table yields an empty Value.
    return Value();
}

} // namespace

namespace {

// Whether a comparison `op` holds for values that compare as `c` (<0, 0, >0).
bool comparisonHolds(std::string_view op, int c) {
    // An unknown operator holds for no comparison result.
    if (op == "=") {
        return c == 0;
    }
    if (op == "<>") {
        return c != 0;
    }
    if (op == "<" || op == ">") {
        return op == "<" ? c < 0 : c > 0;
    }
    if (op == "<=" || op == ">=") {
        return op == "<=" ? c <= 0 : c >= 0;
    }
    return false;
}

Value evaluateUnary(const Expression& e, const TableDeclaration& table, const std::byte* record) {
    const Value v = evaluate(*e.args[0], table, record);
    if (e.op == "NOT") {
        // NOT and all comparisons give the number 1 or 0, which truth reads back as true or false.
        return Value(std::int64_t{v.truth() ? 0 : 1});
    }
    Number n = v.number();
    n.units = -n.units;
    return Value(n);
}

Value evaluateBinary(const Expression& e, const TableDeclaration& table, const std::byte* record) {
    const auto side = [&](std::size_t i) { return evaluate(*e.args[i], table, record); };
    // The built-in && and || stop early, so the right side is evaluated only when the left does
    // not decide: in "a OR b" with a true, b is never evaluated.
    if (e.op == "AND") {
        return Value(std::int64_t{side(0).truth() && side(1).truth()});
    }
    if (e.op == "OR") {
        return Value(std::int64_t{side(0).truth() || side(1).truth()});
    }
    const Value a = side(0);
    const Value b = side(1);
    // Concatenation uses each side's text form, so 1.5 & "x" gives "1.5x".
    if (e.op == "&") {
        return Value(a.text() + b.text());
    }
    if (e.op == "+" || e.op == "-" || e.op == "*" || e.op == "/") {
        // Text operands are read with number, so "12abc" + 1 gives 13 and "abc" + 1 gives 1.
        return arithmetic(e.op, a.number(), b.number());
    }
    // Every other binary operator is one of the six canonical comparisons.
    return Value(std::int64_t{comparisonHolds(e.op, compareValues(a, b)) ? 1 : 0});
}

} // namespace

// Walks the tree recursively; field nodes read from the given record, which must be laid out as
// the table declares.
Value evaluate(const Expression& e, const TableDeclaration& table, const std::byte* record) {
    switch (e.kind) {
    case Expression::Kind::Literal:
        return e.literal;
    case Expression::Kind::Field:
        return fieldValue(table, e.field, record);
    case Expression::Kind::Bound:
        return e.bound();
    case Expression::Kind::Unary:
        return evaluateUnary(e, table, record);
    case Expression::Kind::Binary:
        return evaluateBinary(e, table, record);
    case Expression::Kind::Call: {
        // All arguments are evaluated first, left to right, before the function runs.
        std::vector<Value> args;
        args.reserve(e.args.size());
        for (const auto& a : e.args) {
            args.push_back(evaluate(*a, table, record));
        }
        return call(e, args);
    }
    }
    return Value();
}

// ---- SQL translation ------------------------------------------------------------------

namespace {

// Appends to out rather than building strings per node, so placeholders and parameters stay in the
// same left-to-right order.
void translate(const Expression& e, const std::function<std::string(std::size_t)>& column,
               SqlFragment& out) {
    switch (e.kind) {
    // Literal values are never inlined: each becomes a "?" with its value pushed as a parameter,
    // in text order.
    case Expression::Kind::Literal:
        out.text += '?';
        out.parameters.push_back(e.literal);
        return;
    case Expression::Kind::Bound:
        out.text += '?';
        // The getter runs now, so the fragment holds the bound value as it was at translation
        // time.
        out.parameters.push_back(e.bound());
        return;
    case Expression::Kind::Field:
        // The caller's callback decides how a field index is spelled as a column.
        out.text += column(e.field);
        return;
    case Expression::Kind::Unary:
        // Every unary and binary form is wrapped in its own parentheses, so the SQL grouping
        // matches the tree whatever the database's precedence.
        out.text += e.op == "NOT" ? "(NOT " : "(-";
        translate(*e.args[0], column, out);
        out.text += ')';
        return;
    case Expression::Kind::Binary:
        if (e.op == "&") {
            // "&" becomes CONCAT because SQL has no "&" concatenation operator.
            out.text += "CONCAT(";
            translate(*e.args[0], column, out);
            out.text += ',';
            translate(*e.args[1], column, out);
            out.text += ')';
            return;
        }
        out.text += '(';
        translate(*e.args[0], column, out);
        // The canonical operator is written as it stands: OR, AND, "=", "<>", "<", ">", "<=", ">="
        // and the arithmetic operators all have SQL spellings.
        out.text += ' ' + e.op + ' ';
        translate(*e.args[1], column, out);
        out.text += ')';
        return;
    case Expression::Kind::Call: {
        const std::string& f = e.name;
        const auto arg = [&](std::size_t i) { translate(*e.args[i], column, out); };
        if (f == "UPPER" || f == "LOWER" || f == "ABS") {
            out.text += f + '(';
            arg(0);
            out.text += ')';
        } else if (f == "SUB") {
            out.text += "SUBSTRING(";
            arg(0);
            out.text += ',';
            arg(1);
            out.text += ',';
            arg(2);
            out.text += ')';
        } else if (f == "INSTRING") {
            // The position of the needle, trying every position from the start (a step
            // other than 1 is not expressible in SQL and is treated as 1).
            out.text += "LOCATE(";
            arg(0);
            out.text += ',';
            arg(1);
            if (e.args.size() > 3) {
                out.text += ',';
                // Only the fourth argument, the start position, is passed as LOCATE's third
                // argument; the step in the third is left out.
                arg(3);
            }
            out.text += ')';
        } else if (f == "LEN") {
            // Trailing spaces are trimmed before counting, so "ab  " has length 2.
            out.text += "CHAR_LENGTH(RTRIM(";
            arg(0);
            out.text += "))";
        } else if (f == "CLIP") {
            out.text += "RTRIM(";
            arg(0);
            out.text += ')';
        } else if (f == "LEFT") {
            // LEFT becomes LTRIM, which removes leading spaces.
            out.text += "LTRIM(";
            arg(0);
            out.text += ')';
        }
        return;
    }
    }
}

} // namespace

// Returns the SQL text with its parameters; the caller binds them to the "?" placeholders in
// order.
SqlFragment toSql(const Expression& e, const std::function<std::string(std::size_t)>& column) {
    SqlFragment out;
    translate(e, column, out);
    return out;
}

} // namespace rt::data
