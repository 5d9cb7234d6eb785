#pragma once

// The content of our word processor: documents with a main text, a page header and a page
// footer (each a story of paragraphs), character formats, paragraph alignment, tables made of
// paragraphs in cells, and page set-up. Positions count characters from the start of a
// story, a paragraph's end counting as one character, as the word processor counts them.
// Texts are Windows-1250 bytes.

#include "runtime/automation/file_identity.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rt::automation {

inline constexpr std::int64_t automaticColour = -16777216; // the word processor's "automatic"

struct CharFormat {
    std::string font = "Calibri";
    double size = 11;
    bool bold = false;
    bool italic = false;
    int underline = 0;
    std::int64_t colour = automaticColour; // Windows colour value 0xBBGGRR, or automatic
    int colourIndex = 0;                   // the word processor's palette, 0 automatic
    std::string mergeField;                // the characters show the mail-merge field of this name

    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct CellPlace {
    int table = 0;
    int row = 0;
    int column = 0;
    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

struct Paragraph {
    std::string text;                   // tab, line break (11) and page break (12) inline
    std::vector<std::uint16_t> formats; // one format number per character
    int alignment = 0;                  // 0 left, 1 centre, 2 right, 3 justified
    std::optional<CellPlace> cell;
};

struct WordTable {
    int format = 0;
    bool autoFit = false;
};

enum class StoryKind { main = 0, header = 1, footer = 2 };

class Story {
public:
    Story();

    std::vector<Paragraph> paragraphs;

    // Characters including one per paragraph end.
    std::int64_t length() const;
    // The paragraph and the offset in it of a position (clamped into the story).
    std::pair<std::size_t, std::size_t> locate(std::int64_t position) const;
    std::int64_t positionOf(std::size_t paragraph, std::size_t offset) const;
    // The text between two positions, a paragraph end as "\r".
    std::string text(std::int64_t start, std::int64_t end) const;
    // Inserts text in one format; "\r", "\n" and "\r\n" start a new paragraph. Answers the
    // position after the text.
    std::int64_t insert(std::int64_t position, const std::string& text, std::uint16_t format);
    void erase(std::int64_t start, std::int64_t end);
    // The format number of the character at a position (of the one before at a paragraph
    // end), or `fallback` in an empty story.
    std::uint16_t formatAt(std::int64_t position, std::uint16_t fallback) const;
    bool empty() const { return paragraphs.size() == 1 && paragraphs.front().text.empty(); }
};

struct WordPageSetup {
    double topMargin = 70.85; // points (2,5 cm)
    double bottomMargin = 70.85;
    double leftMargin = 70.85;
    double rightMargin = 70.85;
    int paperSize = 7;   // A4
    int orientation = 0; // portrait
};

struct Selection {
    std::int64_t anchor = 0;
    std::int64_t active = 0;
    std::uint16_t format = 0; // what typing at a collapsed selection uses

    std::int64_t start() const { return std::min(anchor, active); }
    std::int64_t end() const { return std::max(anchor, active); }
    bool collapsed() const { return anchor == active; }
};

struct FindSettings {
    std::string text;
    bool forward = true;
    int wrap = 0; // 0 stop, 1 continue from the other end, 2 ask (taken as stop)
    bool matchCase = false;
    bool matchWholeWord = false;
};

class WordDocument {
public:
    WordDocument();

    std::string name;
    std::filesystem::path path;
    FileIdentity file; // of the file at `path` when it was last read or written
    bool readOnly = false;
    bool changed = false;
    Story stories[3];
    std::vector<CharFormat> formats; // format number 0 is the document's default
    std::vector<WordTable> tables;
    WordPageSetup page;
    StoryKind current = StoryKind::main;
    Selection selections[3];
    int viewType = 3; // print layout
    FindSettings find;

    Story& story(StoryKind kind) { return stories[static_cast<int>(kind)]; }
    const Story& story(StoryKind kind) const { return stories[static_cast<int>(kind)]; }
    Story& currentStory() { return story(current); }
    Selection& selection() { return selections[static_cast<int>(current)]; }

    // The number of a format, added when it is new.
    std::uint16_t intern(const CharFormat& format);
};

} // namespace rt::automation
