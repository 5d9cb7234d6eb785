/*
 * Builds the standard dialog requests from their text arguments and puts each through ask. The
 * caller's font, colour or printer is overwritten only when the answer is ok. It also parses "|"
 * filter lists and matches file names against ";" pattern lists without regard to case.
 */
#include "runtime/ui/standard_dialogs.h"

#include "runtime/core/croatian_case.h"
#include "runtime/ui/request_wait.h"

namespace rt::ui {

namespace {

// Always yields at least one part: an empty text gives one empty part, "a||b" gives "a", "" and
// "b", and a trailing separator adds an empty last part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto found = text.find(separator, start);
        parts.push_back(text.substr(start, found == std::string_view::npos ? std::string_view::npos
                                                                           : found - start));
        if (found == std::string_view::npos) {
            return parts;
        }
        start = found + 1;
    }
}

// Example: "a.xls" against "*.xls". The star is recorded at n = 0, and "a" fails against ".". The
// star then takes "a", and ".xls" matches character by character, leaving p at the pattern's end.
bool globMatches(std::string_view name, std::string_view pattern) {
    // Iterative match with one back-tracking point for the last "*".
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t matchedTo = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || upperChar(pattern[p]) == upperChar(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            matchedTo = n;
        } else if (starAt != std::string_view::npos) {
            // After a mismatch behind a star, the star swallows one more character of the name,
            // and matching resumes just after the star.
            p = starAt + 1;
            n = ++matchedTo;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*". A "?" always needs one
    // character.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

// An empty text gives no filters rather than one filter with an empty description.
std::vector<FileFilter> parseFileFilters(std::string_view filters) {
    std::vector<FileFilter> parsed;
    if (filters.empty()) {
        return parsed;
    }
    const auto parts = split(filters, '|');
    // A lone description at the end, without patterns, is dropped: "A|*.a|B" gives one filter.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        parsed.push_back(FileFilter{std::string(parts[i]), std::string(parts[i + 1])});
    }
    return parsed;
}

bool matchesFileFilter(std::string_view fileName, std::string_view patterns) {
    for (auto pattern : split(patterns, ';')) {
        // Blanks around each pattern are trimmed, and empty patterns are skipped, so "*.xls; ;" is
        // tested only with "*.xls".
        while (!pattern.empty() && pattern.front() == ' ') {
            pattern.remove_prefix(1);
        }
        while (!pattern.empty() && pattern.back() == ' ') {
            pattern.remove_suffix(1);
        }
        if (!pattern.empty() && globMatches(fileName, pattern)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> fileDialog(std::string_view caption, std::string_view filters,
                                      FileDialogMode mode, std::string_view initial) {
    Answer answer = ask(FileDialogSpec{std::string(caption), parseFileFilters(filters),
                                       std::string(initial), mode});
    // The answer's text is used only when ok; a cancel gives no value even if text was filled.
    if (!answer.ok) {
        return std::nullopt;
    }
    return std::move(answer.text);
}

bool fontDialog(std::string_view caption, FontSpec& font) {
    // The spec is built from a copy of the font, and the caller's font is replaced only when the
    // answer is ok.
    Answer answer = ask(FontDialogSpec{std::string(caption), font});
    if (answer.ok) {
        font = std::move(answer.font);
    }
    return answer.ok;
}

bool colorDialog(std::string_view caption, Color& color) {
    const Answer answer = ask(ColorDialogSpec{std::string(caption), color});
    if (answer.ok) {
        color = answer.color;
    }
    return answer.ok;
}

bool printerDialog(std::string_view caption, std::string& printer) {
    Answer answer = ask(PrinterDialogSpec{std::string(caption), printer});
    if (answer.ok) {
        printer = std::move(answer.text);
    }
    return answer.ok;
}

} // namespace rt::ui
