#pragma once

// Where a span of a document's text lies, and what the word processor's automation objects
// share about positions, words and character formats.

#include "runtime/automation/word_server.h"
#include "runtime/core/croatian_case.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace rt::automation::word {

using StatePtr = std::shared_ptr<WordState>;
using DocumentPtr = std::shared_ptr<WordDocument>;

// The units of moving the selection.
constexpr long long unitCharacter = 1;
constexpr long long unitWord = 2;
constexpr long long unitParagraph = 4;
constexpr long long unitLine = 5;
constexpr long long unitStory = 6;

inline bool isWordCharacter(char c) {
    return rt::isLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Where a span of text lies: the selection of a document, or a fixed range of a story.
struct Span {
    DocumentPtr document;
    StoryKind story = StoryKind::main;
    bool isSelection = false;
    std::int64_t start = 0;
    std::int64_t end = 0;

    Story& text() const { return document->story(story); }
    std::int64_t from() const {
        return isSelection ? document->selections[static_cast<int>(story)].start() : start;
    }
    std::int64_t to() const {
        return isSelection ? document->selections[static_cast<int>(story)].end() : end;
    }
};

template <typename Change>
void applyFormat(WordDocument& document, Story& story, std::int64_t start, std::int64_t end,
                 Change change) {
    std::int64_t position = 0;
    for (Paragraph& paragraph : story.paragraphs) {
        for (std::uint16_t& format : paragraph.formats) {
            if (position >= start && position < end) {
                CharFormat changed = document.formats.at(format);
                change(changed);
                format = document.intern(changed);
            }
            ++position;
        }
        ++position;
    }
    document.changed = true;
}

// A position within the story's text.
inline std::int64_t clampPosition(const Story& story, long long position) {
    return std::clamp<std::int64_t>(position, 0, story.length());
}

} // namespace rt::automation::word
