/*
 * Turns the text of a scenario file into a Script of Commands, checking each command's name and
 * argument count against a fixed grammar table. parseScript splits the contents into lines, skips
 * blank and "#" lines, splits each remaining line into tokens, looks up the command's rule, and
 * then fills the arguments: the fixed ones first, then either one quoted token or the unquoted
 * rest of the line. Block commands then take the raw lines that follow, up to a line that trims to
 * "end". Every violation throws ScriptError carrying the 1-based line number of the offending
 * command.
 */
#include "scenario_script.h"

#include <algorithm>
#include <map>

namespace scenario {

namespace {

// The shape of one command. For example "colour" {2, true, false} wants three arguments and no
// block, while "query" {0, true, true} wants one text argument plus a block.
struct Grammar {
    int fixed;  // arguments before the text
    bool text;  // ends in a text argument (may be the rest of the line)
    bool block; // takes the lines up to "end"
};

// Built once, on the first call; the transparent comparator allows heterogeneous lookup.
const std::map<std::string, Grammar, std::less<>>& grammar() {
    static const std::map<std::string, Grammar, std::less<>> commands{
        {"file", {1, false, true}},       {"sql", {0, true, false}},
        {"query", {0, true, true}},       {"start", {0, false, false}},
        {"window", {0, true, false}},     {"closed", {0, true, false}},
        {"message", {0, true, false}},    {"answer", {0, true, false}},
        {"type", {1, true, false}},       {"press", {0, true, false}},
        {"key", {1, true, false}},        {"select", {1, true, false}},
        {"tab", {0, true, false}},        {"popup", {0, true, false}},
        {"close", {0, false, false}},     {"header", {1, true, false}},
        {"expect", {1, true, false}},     {"enabled", {0, true, false}},
        {"disabled", {0, true, false}},   {"hidden", {0, true, false}},
        {"visible", {0, true, false}},    {"rows", {0, true, true}},
        {"count", {1, true, false}},      {"selected", {1, true, false}},
        {"dblclick", {1, true, false}},   {"rightclick", {1, true, false}},
        {"expander", {1, true, false}},   {"choose", {0, true, false}},
        {"cancel", {0, false, false}},    {"timer", {0, false, false}},
        {"ended", {0, false, false}},     {"file-is", {1, false, true}},
        {"file-has", {1, true, false}},   {"today", {0, true, false}},
        {"colour", {2, true, false}},     {"pdf-page-has", {2, true, false}},
        {"move", {2, false, false}},      {"placed", {2, false, false}},
        {"folder", {1, false, false}},    {"headers", {1, true, false}},
        {"sample", {0, true, false}},     {"server", {0, true, false}},
        {"keys", {0, true, false}},       {"snapshot", {0, true, false}},
        {"focused", {0, true, false}},    {"printer-offered", {0, true, false}},
        {"hold-fills", {0, true, false}}, {"release-fills", {0, false, false}},
    };
    return commands;
}

// start is the offset of the token within the trimmed line, including its opening quote, so the
// parser can take the unquoted rest of the line from there.
struct Token {
    std::string text;
    std::size_t start = 0;
    bool quoted = false;
};

// Splits on blanks and tabs only. Inside quotes, \" becomes a quote and any other backslash is
// kept as is. A closing quote ends the token even mid-word, so "a"b gives the two tokens a and b.
// An unquoted a"b stays one token with its quote.
std::vector<Token> tokens(std::string_view line, int lineNumber) {
    std::vector<Token> result;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            return result;
        }
        Token token;
        token.start = i;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    token.text += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    token.text += line[i++];
                }
            }
            // Reported against the command's line, since the caller passes its number.
            if (!closed) {
                throw ScriptError(lineNumber, "a quote is not closed");
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                token.text += line[i++];
            }
        }
        result.push_back(std::move(token));
    }
}

// Also strips \r, so files with CRLF endings parse like LF ones.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// A linear scan over the commands comparing names exactly.
bool Script::uses(std::string_view command) const {
    return std::any_of(commands.begin(), commands.end(),
                       [command](const Command& c) { return c.name == command; });
}

Script parseScript(std::string file, std::string_view contents) {
    Script script;
    script.file = std::move(file);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Uses <= so that text after the last newline, even empty, becomes a line: "close\n" yields
    // "close" and "". Empty contents yield one empty line and so an empty script.
    while (start <= contents.size()) {
        const auto end = contents.find('\n', start);
        lines.push_back(contents.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        const std::string_view line = trimmed(lines[index]);
        // Only a "#" at the start of the trimmed line makes a comment; a "#" further on is
        // ordinary argument text.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto parts = tokens(line, number);
        Command command;
        command.line = number;
        command.source = std::string(line);
        // parts holds at least one token here, because the trimmed line is neither empty nor
        // blank.
        command.name = parts.front().text;
        const auto found = grammar().find(command.name);
        if (found == grammar().end()) {
            throw ScriptError(number, "unknown command \"" + command.name + "\"");
        }
        const Grammar& rule = found->second;
        // For example "type" {1, true} wants 2 tokens after the name; "close" wants 0.
        const std::size_t wanted = static_cast<std::size_t>(rule.fixed) + (rule.text ? 1 : 0);
        // Counts the tokens after the command name.
        const std::size_t given = parts.size() - 1;
        if (given < wanted) {
            throw ScriptError(number, "\"" + command.name + "\" needs " + std::to_string(wanted) +
                                          " argument(s)");
        }
        for (std::size_t i = 1; i <= static_cast<std::size_t>(rule.fixed); ++i) {
            command.arguments.push_back(parts[i].text);
        }
        if (rule.text) {
            const Token& first = parts[static_cast<std::size_t>(rule.fixed) + 1];
            // When exactly the wanted count is given, the last token is taken with its quotes
            // removed, and "" gives an empty argument. When more are given, an unquoted first text
            // token starts the verbatim rest of the line: "type Ime Ana Horvat" gives "Ana
            // Horvat", keeping inner spacing and any quotes.
            if (given == wanted || first.quoted) {
                if (given != wanted) {
                    // For example, in type Ime "x" y the quoted "x" is followed by y, which has
                    // nowhere to go.
                    throw ScriptError(number, "text after the quoted argument");
                }
                command.arguments.push_back(first.text);
            } else {
                command.arguments.emplace_back(trimmed(line.substr(first.start)));
            }
        } else if (given > wanted) {
            throw ScriptError(number, "\"" + command.name + "\" takes " + std::to_string(wanted) +
                                          " argument(s)");
        }
        if (rule.block) {
            bool ended = false;
            // Advances the outer index, so parsing resumes after the "end" line. Block lines are
            // not tokenized, and lines starting with "#" are kept.
            while (++index < lines.size()) {
                std::string_view blockLine = lines[index];
                // Only one trailing \r is removed; leading and trailing blanks stay, so
                // column-aligned rows keep their layout. Only the "end" test trims.
                if (!blockLine.empty() && blockLine.back() == '\r') {
                    blockLine.remove_suffix(1);
                }
                if (trimmed(blockLine) == "end") {
                    ended = true;
                    break;
                }
                command.block.emplace_back(blockLine);
            }
            // A missing "end" is reported at the line that opened the block, not at the end of the
            // file.
            if (!ended) {
                throw ScriptError(number, "\"" + command.name + "\" has no \"end\"");
            }
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace scenario
