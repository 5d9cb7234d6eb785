/*
 * Follows the client character set through a dump's SET lines so each line can be turned into
 * Windows-1250. observe cuts a SET statement out of a line, splits it at commas and hands each
 * assignment to assign, which changes current_ or stores it in saved_ under a user variable;
 * resolve turns a value into a character-set name using both. toCp1250 then converts by whatever
 * current_ holds, so each line must be observed before the lines after it are converted.
 */
#include "generator/dump_character_set.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <cctype>

namespace generator {

namespace {

// Bytes are passed to tolower as unsigned char, so bytes above 127 are valid input.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The statement of a line: "SET ..." itself, or the one inside a versioned comment
// "/*!40101 SET ... */;"; without the closing "*/" and ";". Empty when the line holds no
// SET statement.
std::string_view setStatement(std::string_view line) {
    std::string_view text = rt::trim(line);
    if (text.starts_with("/*!")) {
        std::size_t at = 3;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        text = text.substr(at);
        if (const std::size_t end = text.rfind("*/"); end != std::string_view::npos) {
            text = text.substr(0, end);
        }
    }
    text = rt::trim(text);
    // Several trailing semicolons, with blanks between them, are all removed.
    while (text.ends_with(';')) {
        text = rt::trim(text.substr(0, text.size() - 1));
    }
    // The test is on the lowered first four characters, so "SET" and "Set" match while "SETTINGS"
    // does not.
    if (text.size() < 4 || lowered(text.substr(0, 4)) != "set ") {
        return {};
    }
    return rt::trim(text.substr(4));
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 &&
        (value.front() == '\'' || value.front() == '"' || value.front() == '`') &&
        value.back() == value.front()) {
        // Only a matching pair is removed: "'utf8'" gives "utf8", "'utf8\"" stays as it is.
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Exact comparison; callers pass text that assign has already lowered.
bool namesClientCharacterSet(std::string_view name) {
    return name == "character_set_client" || name == "@@character_set_client" ||
           name == "@@session.character_set_client";
}

} // namespace

void DumpCharacterSet::observe(std::string_view line) {
    std::string_view statement = setStatement(line);
    while (!statement.empty()) {
        // E.g. "@x = @@character_set_client, character_set_client = utf8mb4" is taken as two
        // assignments, left to right.
        const std::size_t comma = std::min(statement.find(','), statement.size());
        assign(rt::trim(statement.substr(0, comma)));
        statement = comma < statement.size() ? statement.substr(comma + 1) : std::string_view();
    }
}

void DumpCharacterSet::assign(std::string_view assignment) {
    // Everything is lowered here, so current_ and the keys of saved_ are always lower case.
    const std::string text = lowered(assignment);
    if (text.starts_with("names ")) {
        // "NAMES cp1250" or "NAMES utf8mb4 COLLATE utf8mb4_general_ci".
        const std::string_view value = rt::trim(std::string_view(text).substr(6));
        // Only the word after NAMES counts: "names utf8mb4 collate utf8mb4_general_ci" gives
        // "utf8mb4".
        current_ = resolve(value.substr(0, std::min(value.find(' '), value.size())));
        return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return;
    }
    const std::string_view name = rt::trim(std::string_view(text).substr(0, equals));
    const std::string_view value = rt::trim(std::string_view(text).substr(equals + 1));
    // "character_set_client = @saved_cs_client" restores through resolve; "@saved_cs_client =
    // @@character_set_client" saves current_; an assignment to any other variable changes nothing.
    if (namesClientCharacterSet(name)) {
        current_ = resolve(value);
    } else if (name.starts_with('@') && !name.starts_with("@@") && namesClientCharacterSet(value)) {
        saved_[std::string(name)] = current_;
    }
}

std::string DumpCharacterSet::resolve(std::string_view value) const {
    if (namesClientCharacterSet(value)) {
        return current_;
    }
    // An unknown user variable leaves the character set as it is.
    if (value.starts_with('@')) {
        const auto it = saved_.find(value);
        return it != saved_.end() ? it->second : current_;
    }
    const std::string_view name = unquoted(value);
    // An empty value or "default" keeps the current set rather than clearing it.
    return name.empty() || name == "default" ? current_ : std::string(name);
}

std::string DumpCharacterSet::toCp1250(std::string_view line) const {
    // Every name beginning with "utf8" ("utf8", "utf8mb3", "utf8mb4") is converted; any other,
    // "latin1" included, passes unchanged.
    if (current_.starts_with("utf8")) {
        return rt::utf8ToCp1250(line);
    }
    return std::string(line);
}

} // namespace generator
