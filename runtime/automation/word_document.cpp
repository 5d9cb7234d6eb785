/*
 * Stories are kept as vectors of paragraphs, each with its text and a parallel vector of format
 * numbers. Every edit maps a flat character position to a (paragraph, offset) pair through locate,
 * and back through positionOf, counting each paragraph end as one character. Insert splits
 * paragraphs at line ends, erase joins the first and last paragraphs it touches, and formatAt
 * reads the format number that callers reuse when they replace text. The document keeps a table of
 * distinct character formats, and intern hands out the index into that table that paragraphs
 * store.
 */
#include "runtime/automation/word_document.h"

#include "runtime/automation/dispatch.h"

#include <algorithm>

namespace rt::automation {

// A story starts with one empty paragraph. locate's fallback reads paragraphs.back(), so it needs
// at least one paragraph.
Story::Story() : paragraphs(1) {}

std::int64_t Story::length() const {
    std::int64_t total = 0;
    for (const Paragraph& paragraph : paragraphs) {
        // Each paragraph adds its characters plus one for its end. A new story has length 1, and
        // paragraphs "ab" and "c" give 3 + 2 = 5.
        total += static_cast<std::int64_t>(paragraph.text.size()) + 1;
    }
    return total;
}

std::pair<std::size_t, std::size_t> Story::locate(std::int64_t position) const {
    // Negative positions become 0. A position equal to a paragraph's size lands on its end mark,
    // not on the start of the next paragraph.
    position = std::max<std::int64_t>(position, 0);
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        const auto size = static_cast<std::int64_t>(paragraphs[index].text.size());
        if (position <= size) {
            return {index, static_cast<std::size_t>(position)};
        }
        // With "ab" and "c", position 2 gives (0, 2), 3 gives (1, 0) and 4 gives (1, 1). Anything
        // larger runs out of paragraphs and clamps to the last paragraph's end.
        position -= size + 1;
    }
    return {paragraphs.size() - 1, paragraphs.back().text.size()};
}

std::int64_t Story::positionOf(std::size_t paragraph, std::size_t offset) const {
    std::int64_t position = 0;
    // Sums each earlier paragraph's size plus one, then adds the offset as given. A paragraph
    // index past the end just sums all paragraphs.
    for (std::size_t index = 0; index < paragraph && index < paragraphs.size(); ++index) {
        position += static_cast<std::int64_t>(paragraphs[index].text.size()) + 1;
    }
    return position + static_cast<std::int64_t>(offset);
}

std::string Story::text(std::int64_t start, std::int64_t end) const {
    std::string result;
    std::int64_t position = 0;
    // Walks every character with a running position and keeps those in [start, end). Each
    // paragraph end takes one position and yields a \r, so text(0, length()) gives the whole story
    // with a trailing \r.
    for (const Paragraph& paragraph : paragraphs) {
        for (const char c : paragraph.text) {
            if (position >= start && position < end) {
                result += c;
            }
            ++position;
        }
        if (position >= start && position < end) {
            result += '\r';
        }
        ++position;
    }
    return result;
}

std::int64_t Story::insert(std::int64_t position, const std::string& text, std::uint16_t format) {
    // Starts from the located paragraph and offset, so a position past the end appends to the last
    // paragraph.
    auto [index, offset] = locate(position);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A \r followed by \n is consumed as one break, so "a\r\nb" makes two paragraphs, not
            // three.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            // Splitting moves the tail text and its format numbers into a new paragraph that
            // inherits the alignment and table cell. Text and formats stay the same length in both
            // halves.
            Paragraph& current = paragraphs[index];
            Paragraph next;
            next.alignment = current.alignment;
            next.cell = current.cell;
            next.text = current.text.substr(offset);
            next.formats.assign(current.formats.begin() + static_cast<std::ptrdiff_t>(offset),
                                current.formats.end());
            current.text.erase(offset);
            current.formats.resize(offset);
            paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                              std::move(next));
            ++index;
            offset = 0;
            continue;
        }
        Paragraph& current = paragraphs[index];
        // Ordinary characters go in at the offset together with the given format number, keeping
        // formats one-to-one with text.
        current.text.insert(current.text.begin() + static_cast<std::ptrdiff_t>(offset), c);
        current.formats.insert(current.formats.begin() + static_cast<std::ptrdiff_t>(offset),
                               format);
        ++offset;
    }
    // Inserting "xy" at 0 in an empty story returns 2, ready to serve as a selection end.
    return positionOf(index, offset);
}

void Story::erase(std::int64_t start, std::int64_t end) {
    // An empty or reversed range changes nothing.
    if (end <= start) {
        return;
    }
    const auto [firstIndex, firstOffset] = locate(start);
    const auto [lastIndex, lastOffset] = locate(end);
    Paragraph& first = paragraphs[firstIndex];
    if (firstIndex == lastIndex) {
        // Within one paragraph the characters and their format numbers are cut at the same
        // offsets.
        first.text.erase(firstOffset, lastOffset - firstOffset);
        first.formats.erase(first.formats.begin() + static_cast<std::ptrdiff_t>(firstOffset),
                            first.formats.begin() + static_cast<std::ptrdiff_t>(lastOffset));
        return;
    }
    const Paragraph& last = paragraphs[lastIndex];
    // Across paragraphs, the head of the first is joined to the tail of the last, and the
    // paragraphs after the first up to the last are removed. The first keeps its alignment and
    // cell. Erasing 1 to 4 in "ab", "c" leaves the single paragraph "a".
    first.text = first.text.substr(0, firstOffset) + last.text.substr(lastOffset);
    std::vector<std::uint16_t> formats(
        first.formats.begin(), first.formats.begin() + static_cast<std::ptrdiff_t>(firstOffset));
    formats.insert(formats.end(), last.formats.begin() + static_cast<std::ptrdiff_t>(lastOffset),
                   last.formats.end());
    first.formats = std::move(formats);
    paragraphs.erase(paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex) + 1,
                     paragraphs.begin() + static_cast<std::ptrdiff_t>(lastIndex) + 1);
}

std::uint16_t Story::formatAt(std::int64_t position, std::uint16_t fallback) const {
    const auto [index, offset] = locate(position);
    const Paragraph& paragraph = paragraphs[index];
    // At a paragraph end the offset equals formats.size(), so the last character's format is
    // returned. An empty paragraph gives the fallback even when other paragraphs have text.
    if (offset < paragraph.formats.size()) {
        return paragraph.formats[offset];
    }
    if (!paragraph.formats.empty()) {
        return paragraph.formats.back();
    }
    return fallback;
}

// The format table starts with one default format at number 0, which the callers' fallback of 0
// reads.
WordDocument::WordDocument() : formats(1) {}

std::uint16_t WordDocument::intern(const CharFormat& format) {
    // Linear search by equality over every field, mergeField included, so equal formats share one
    // number.
    const auto found = std::find(formats.begin(), formats.end(), format);
    if (found != formats.end()) {
        return static_cast<std::uint16_t>(found - formats.begin());
    }
    // Numbers must fit in uint16_t. This limit keeps every new index at most 65534.
    if (formats.size() >= 65535) {
        throw AutomationError("The document holds too many different character formats");
    }
    formats.push_back(format);
    return static_cast<std::uint16_t>(formats.size() - 1);
}

} // namespace rt::automation
