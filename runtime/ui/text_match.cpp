/*
 * Handles texts that carry accelerator marks, where a single '&' marks the next character and is
 * dropped, and '&&' stands for one literal '&'. The helpers give the shown text, find the
 * accelerator, strip blanks for matching and turn '|' into line breaks.
 */
#include "runtime/ui/text_match.h"

namespace rt::ui {

std::string withoutAccelerator(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                shown += '&';
                ++i;
            }
            continue;
        }
        shown += text[i];
    }
    return shown;
}

char acceleratorOf(std::string_view text) noexcept {
    // The loop stops one short of the end, so a trailing '&' has no character after it and gives
    // no accelerator: "Save&" answers 0.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return text[i + 1];
        }
    }
    return 0;
}

std::string withoutBlanksAndAccelerator(std::string_view text) {
    std::string result;
    for (const char c : withoutAccelerator(text)) {
        if (c != ' ') {
            result += c;
        }
    }
    return result;
}

std::string messageLines(std::string_view text) {
    std::string lines(text);
    for (char& c : lines) {
        if (c == '|') {
            c = '\n';
        }
    }
    return lines;
}

} // namespace rt::ui
