// The automation objects of our word processor: application, documents, the selection,
// ranges, fonts, paragraph formats, search, page set-up, windows and panes.

#include "runtime/automation/application_object.h"
#include "runtime/automation/dispatch.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/docx_files.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/page_margins.h"
#include "runtime/automation/word_server.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"

#include <algorithm>

namespace rt::automation {

namespace {

using StatePtr = std::shared_ptr<WordState>;
using DocumentPtr = std::shared_ptr<WordDocument>;

// Unit numbers accepted by the selection's movement members; other units go to notSupported.
constexpr long long unitCharacter = 1;
constexpr long long unitWord = 2;
constexpr long long unitParagraph = 4;
constexpr long long unitLine = 5;
constexpr long long unitStory = 6;

// Letters as rt::isLetter judges them, digits and underscore make up words, both for whole-word
// search and for moving by word.
bool isWordCharacter(char c) {
    return rt::isLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Where a span of text lies: the selection of a document, or a fixed range of a story.
struct Span {
    DocumentPtr document;
    StoryKind story = StoryKind::main;
    // When isSelection is set, start and end are ignored and from/to read the document's live
    // selection for the story. An object built on the selection therefore follows later moves of
    // that selection.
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
    // Rewrites the format number of each character in [start, end): the character's format is
    // copied, change edits the copy, and the result is interned. Paragraph ends take a position
    // but have no format to change. The document is marked changed afterwards.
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

class FontObject : public Dispatch {
public:
    explicit FontObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Font"; }

    Value get(const std::string& name, const Args&) override {
        // Reads the format of a collapsed selection's typing format, otherwise that of the span's
        // first character.
        const CharFormat format = current();
        if (name == "name") {
            return Value(format.font);
        }
        if (name == "size") {
            return Value(format.size);
        }
        if (name == "bold") {
            return Value(format.bold);
        }
        if (name == "italic") {
            return Value(format.italic);
        }
        if (name == "underline") {
            return Value(format.underline);
        }
        if (name == "color") {
            // Returned as a double, so the automatic value stays negative.
            return Value(static_cast<double>(format.colour));
        }
        if (name == "colorindex") {
            return Value(format.colourIndex);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name == "name") {
            // The name is trimmed, and a blank name is refused before any format changes.
            const std::string font(rt::trim(value.toText()));
            if (font.empty()) {
                throw AutomationError("A font name is required");
            }
            change([&](CharFormat& format) { format.font = font; });
        } else if (name == "size") {
            const double size = value.toNumber();
            if (size < 1 || size > 1638) {
                throw AutomationError("A font size lies between 1 and 1638");
            }
            change([&](CharFormat& format) { format.size = size; });
        } else if (name == "bold") {
            const bool bold = value.toBool();
            change([&](CharFormat& format) { format.bold = bold; });
        } else if (name == "italic") {
            const bool italic = value.toBool();
            change([&](CharFormat& format) { format.italic = italic; });
        } else if (name == "underline") {
            const long long underline = value.toInteger();
            if (underline < 0 || underline > 27) {
                throw AutomationError("Unknown underline " + std::to_string(underline));
            }
            change([&](CharFormat& format) { format.underline = static_cast<int>(underline); });
        } else if (name == "color") {
            const long long colour = value.toInteger();
            // The automatic value is allowed besides 0 to 0xFFFFFF. Setting a colour resets the
            // palette index, and setting an index resets the colour to automatic, so each set
            // clears the other kind of colour.
            if (colour != automaticColour && (colour < 0 || colour > 0xFFFFFF)) {
                throw AutomationError("Unknown colour " + std::to_string(colour));
            }
            change([&](CharFormat& format) {
                format.colour = colour;
                format.colourIndex = 0;
            });
        } else if (name == "colorindex") {
            const long long index = value.toInteger();
            if (index < 0 || index > 16) {
                throw AutomationError("Unknown colour index " + std::to_string(index));
            }
            change([&](CharFormat& format) {
                format.colourIndex = static_cast<int>(index);
                format.colour = automaticColour;
            });
        } else {
            unknown(name);
        }
    }

private:
    Span span_;

    Selection* collapsedSelection() const {
        // Non-null only for a collapsed selection. A selection with text, or a range, reads the
        // characters themselves.
        Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
        return span_.isSelection && selection.collapsed() ? &selection : nullptr;
    }

    CharFormat current() const {
        if (Selection* selection = collapsedSelection()) {
            return span_.document->formats.at(selection->format);
        }
        // With fallback 0 an empty story shows the default format. At a paragraph end the
        // character before is read.
        return span_.document->formats.at(span_.text().formatAt(span_.from(), 0));
    }

    template <typename Change>
    void change(Change apply) {
        // The typing format of a selection changes even when text is selected too, so later typing
        // keeps the change. Characters are rewritten only when the span covers any.
        if (span_.isSelection) {
            Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
            CharFormat typing = span_.document->formats.at(selection.format);
            apply(typing);
            selection.format = span_.document->intern(typing);
        }
        if (span_.to() > span_.from()) {
            applyFormat(*span_.document, span_.text(), span_.from(), span_.to(), apply);
        }
    }
};

class ParagraphFormatObject : public Dispatch {
public:
    explicit ParagraphFormatObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "ParagraphFormat"; }

    Value get(const std::string& name, const Args&) override {
        if (name != "alignment") {
            unknown(name);
        }
        // Reports the alignment of the paragraph that holds the span's start.
        const auto [index, offset] = span_.text().locate(span_.from());
        return Value(span_.text().paragraphs[index].alignment);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "alignment") {
            unknown(name);
        }
        const long long alignment = value.toInteger();
        if (alignment < 0 || alignment > 9) {
            throw AutomationError("Unknown paragraph alignment " + std::to_string(alignment));
        }
        // The word processor's distributed and justified variants (4 to 9) read as justified.
        const int stored = alignment > 3 ? 3 : static_cast<int>(alignment);
        Story& story = span_.text();
        // Every paragraph from the one holding from() to the one holding to() is set. A span
        // ending exactly at the start of the next paragraph therefore changes that paragraph too:
        // in "ab", "c", a span from 0 to 3 changes both.
        const std::size_t first = story.locate(span_.from()).first;
        const std::size_t last = story.locate(span_.to()).first;
        for (std::size_t index = first; index <= last; ++index) {
            story.paragraphs[index].alignment = stored;
        }
        span_.document->changed = true;
    }

private:
    Span span_;
};

// Finds the next occurrence of `wanted` in `text` from `from` on (forward) or before `from`
// (backward); npos when there is none.
std::size_t findText(const std::string& text, const FindSettings& settings, std::size_t from,
                     bool forward) {
    const std::string& wanted = settings.text;
    // An empty needle, or one longer than the text, never matches.
    if (wanted.empty() || wanted.size() > text.size()) {
        return std::string::npos;
    }
    // Without matchCase both sides are upper-cased with rt::upper, while the whole-word checks
    // still read the original text.
    const std::string haystack = settings.matchCase ? text : rt::upper(text);
    const std::string needle = settings.matchCase ? wanted : rt::upper(wanted);
    // A hit is a whole word when the characters just before and just after it are not word
    // characters, or when it touches an end of the text.
    auto wholeWord = [&](std::size_t at) {
        const bool before = at == 0 || !isWordCharacter(text[at - 1]);
        const std::size_t after = at + wanted.size();
        return before && (after >= text.size() || !isWordCharacter(text[after]));
    };
    if (forward) {
        // Forward search starts at from itself and moves one byte past each rejected hit.
        for (std::size_t at = haystack.find(needle, from); at != std::string::npos;
             at = haystack.find(needle, at + 1)) {
            if (!settings.matchWholeWord || wholeWord(at)) {
                return at;
            }
        }
        return std::string::npos;
    }
    // Backward search wants a hit that ends at or before from, so the last possible start is from
    // minus the needle's size. In "abab" with needle "ab" and from 4, the first try is at 2.
    if (from < wanted.size()) {
        return std::string::npos;
    }
    for (std::size_t at = haystack.rfind(needle, from - wanted.size()); at != std::string::npos;
         at = at == 0 ? std::string::npos : haystack.rfind(needle, at - 1)) {
        if (!settings.matchWholeWord || wholeWord(at)) {
            return at;
        }
    }
    return std::string::npos;
}

// The text of a story between two positions with the shown text of fields masked, so that
// a search never finds what a field shows.
std::string searchableText(const Story& story, const WordDocument& document, std::int64_t start,
                           std::int64_t end) {
    std::string text;
    std::int64_t position = 0;
    for (const Paragraph& paragraph : story.paragraphs) {
        // Positions are counted as in Story::text, so an index into the result plus start is a
        // story position.
        for (std::size_t i = 0; i < paragraph.text.size(); ++i, ++position) {
            if (position >= start && position < end) {
                const bool field = !document.formats.at(paragraph.formats[i]).mergeField.empty();
                text += field ? '\x01' : paragraph.text[i];
            }
        }
        if (position >= start && position < end) {
            text += '\r';
        }
        ++position;
    }
    return text;
}

class FindObject : public Dispatch {
public:
    // The find of the selection (a hit selects the text) or of a range (a hit moves nothing).
    FindObject(Span span, FindSettings* settings) : span_(std::move(span)), shared_(settings) {
        // A null pointer gives the object its own default settings, so a range's Find starts fresh
        // each time it is fetched. The selection's Find shares the document's settings across
        // calls.
        if (shared_ == nullptr) {
            local_ = std::make_unique<FindSettings>();
        }
    }
    std::string_view typeName() const override { return "Find"; }

    Value get(const std::string& name, const Args& args) override {
        FindSettings& find = settings();
        if (name == "clearformatting") {
            return Value(true);
        }
        if (name == "execute") {
            // Execute is reached through get, because it is a call that takes arguments.
            return Value(execute(args));
        }
        if (name == "text") {
            return Value(find.text);
        }
        if (name == "forward") {
            return Value(find.forward);
        }
        if (name == "wrap") {
            return Value(find.wrap);
        }
        if (name == "matchcase") {
            return Value(find.matchCase);
        }
        if (name == "matchwholeword") {
            return Value(find.matchWholeWord);
        }
        // These match modes always read as false.
        if (name == "format" || name == "matchwildcards" || name == "matchsoundslike" ||
            name == "matchallwordforms") {
            return Value(false);
        }
        if (name == "replacement") {
            notSupported("Replacement");
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        FindSettings& find = settings();
        if (name == "text") {
            find.text = value.toText();
        } else if (name == "forward") {
            find.forward = value.toBool();
        } else if (name == "wrap") {
            find.wrap = static_cast<int>(value.toInteger());
        } else if (name == "matchcase") {
            find.matchCase = value.toBool();
        } else if (name == "matchwholeword") {
            find.matchWholeWord = value.toBool();
        } else if (name == "format") {
            // Searching for formats is not offered; searching for the text goes on.
        } else if (name == "matchwildcards" || name == "matchsoundslike" ||
                   name == "matchallwordforms") {
            // Turning these modes off is accepted; only turning one on goes to notSupported.
            if (value.toBool()) {
                notSupported(name);
            }
        } else {
            unknown(name);
        }
    }

private:
    Span span_;
    FindSettings* shared_ = nullptr;
    std::unique_ptr<FindSettings> local_;

    FindSettings& settings() { return shared_ != nullptr ? *shared_ : *local_; }

    // Execute(FindText, MatchCase, MatchWholeWord, MatchWildcards, MatchSoundsLike,
    //         MatchAllWordForms, Forward, Wrap, Format, ReplaceWith, Replace).
    bool execute(const Args& args) {
        // Each argument given overwrites the stored setting and stays there. With shared settings,
        // a later Execute with no arguments repeats the last search.
        FindSettings& find = settings();
        if (hasArg(args, 0)) {
            find.text = args[0].toText();
        }
        find.matchCase = boolArg(args, 1, find.matchCase);
        find.matchWholeWord = boolArg(args, 2, find.matchWholeWord);
        for (const std::size_t index : {std::size_t{3}, std::size_t{4}, std::size_t{5}}) {
            if (boolArg(args, index, false)) {
                notSupported("wildcards and word forms in a search");
            }
        }
        find.forward = boolArg(args, 6, find.forward);
        find.wrap = static_cast<int>(integerArg(args, 7, find.wrap));
        // A ReplaceWith argument alone means replacing one hit. Replace 2 replaces all hits, and 0
        // only finds.
        const bool replacing = hasArg(args, 9);
        const std::string replacement = textArg(args, 9);
        const long long replace = integerArg(args, 10, replacing ? 1 : 0);

        Story& story = span_.text();
        // A selection searches the whole story, so text index and story position agree. A range
        // searches only itself, and its text index 0 is the range start.
        const std::int64_t limitStart = span_.isSelection ? 0 : span_.from();
        const std::int64_t limitEnd = span_.isSelection ? story.length() : span_.to();
        const std::string text = searchableText(story, *span_.document, limitStart, limitEnd);
        if (replace == 2) {
            return replaceAll(story, limitStart, text, replacement);
        }
        std::size_t from = 0;
        // From the selection, a forward search starts at its end and a backward one before its
        // start, so the current hit is not found again.
        if (span_.isSelection) {
            from = static_cast<std::size_t>(find.forward ? span_.to() : span_.from());
        } else if (!find.forward) {
            // A range searches backward from its own end.
            from = text.size();
        }
        std::size_t at = findText(text, find, from, find.forward);
        if (at == std::string::npos && find.wrap == 1) {
            // Wrap 1 searches once more, from the far end of the searched text.
            at = findText(text, find, find.forward ? 0 : text.size(), find.forward);
        }
        if (at == std::string::npos) {
            return false;
        }
        // Adding limitStart turns the text index back into a story position.
        const std::int64_t hitStart = limitStart + static_cast<std::int64_t>(at);
        std::int64_t hitEnd = hitStart + static_cast<std::int64_t>(find.text.size());
        if (replace == 1) {
            // The format is read after erasing, so the replacement takes the format of the
            // character that followed the hit (or the one before it at a paragraph end). hitEnd
            // becomes the end of the inserted text, whose length may differ from the hit's.
            story.erase(hitStart, hitEnd);
            const std::uint16_t format = story.formatAt(hitStart, 0);
            hitEnd = story.insert(hitStart, replacement, format);
            span_.document->changed = true;
        }
        // Only the selection's Find moves the selection onto the hit; a range's Find leaves
        // everything in place.
        if (span_.isSelection) {
            Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
            selection.anchor = hitStart;
            selection.active = hitEnd;
        }
        return true;
    }

    bool replaceAll(Story& story, std::int64_t offset, const std::string& text,
                    const std::string& replacement) {
        FindSettings& find = settings();
        std::vector<std::size_t> hits;
        // All hits are collected first on the unchanged text, and each search starts after the
        // previous hit so hits never overlap. "aaa" searched for "aa" gives one hit, at 0.
        for (std::size_t at = findText(text, find, 0, true); at != std::string::npos;
             at = findText(text, find, at + find.text.size(), true)) {
            hits.push_back(at);
        }
        // Working from the last hit backwards keeps the earlier hits' positions valid, since each
        // replacement only shifts text after it.
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            const std::int64_t start = offset + static_cast<std::int64_t>(*hit);
            // Read before erasing, so each replacement takes the format of its hit's first
            // character.
            const std::uint16_t format = story.formatAt(start, 0);
            story.erase(start, start + static_cast<std::int64_t>(find.text.size()));
            story.insert(start, replacement, format);
        }
        if (!hits.empty()) {
            span_.document->changed = true;
        }
        return !hits.empty();
    }
};

class RangeObject : public Dispatch {
public:
    // A fixed span: start and end change only when this object deletes or sets text, not when the
    // story is edited elsewhere.
    explicit RangeObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Range"; }
    const Span& span() const { return span_; }

    Value get(const std::string& name, const Args&) override {
        if (name == "text") {
            return Value(span_.text().text(span_.start, span_.end));
        }
        if (name == "start") {
            return Value(static_cast<long long>(span_.start));
        }
        if (name == "end") {
            return Value(static_cast<long long>(span_.end));
        }
        if (name == "select") {
            // Select switches the document to the range's story and puts the selection on the
            // range, with the active end at the range end.
            span_.document->current = span_.story;
            Selection& selection = span_.document->selection();
            selection.anchor = span_.start;
            selection.active = span_.end;
            return Value(true);
        }
        if (name == "font") {
            return Value(DispatchPtr(std::make_shared<FontObject>(span_)));
        }
        if (name == "paragraphformat") {
            return Value(DispatchPtr(std::make_shared<ParagraphFormatObject>(span_)));
        }
        if (name == "find") {
            // Each fetch of Find makes a new object with its own default settings.
            return Value(DispatchPtr(std::make_shared<FindObject>(span_, nullptr)));
        }
        if (name == "delete") {
            // Delete collapses the range onto its start.
            span_.text().erase(span_.start, span_.end);
            span_.end = span_.start;
            span_.document->changed = true;
            return Value(true);
        }
        if (name == "insertafter" || name == "insertbefore") {
            notSupported(name);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name == "text") {
            Story& story = span_.text();
            // Setting Text keeps the format of the range's first character, and moves End to just
            // after the new text while Start stays.
            const std::uint16_t format = story.formatAt(span_.start, 0);
            story.erase(span_.start, span_.end);
            span_.end = story.insert(span_.start, value.toText(), format);
            span_.document->changed = true;
        } else {
            unknown(name);
        }
    }

private:
    Span span_;
};

std::int64_t clampPosition(const Story& story, long long position) {
    // A range may end at length(), one past the last paragraph end, as Content does.
    return std::clamp<std::int64_t>(position, 0, story.length());
}

// The fields of a document: only mail-merge fields can be added. The field takes the place
// of a range and shows its name between guillemets, as the word processor shows a
// mail-merge field; the file holds a real MERGEFIELD.
class FieldsObject : public Dispatch {
public:
    explicit FieldsObject(DocumentPtr document) : document_(std::move(document)) {}
    std::string_view typeName() const override { return "Fields"; }

    Value get(const std::string& name, const Args& args) override {
        if (name != "add") {
            unknown(name);
        }
        // Add(Range, Type, Text, PreserveFormatting)
        requireArg(args, 0, name);
        // The range must be a Range object of this same document; any other object, or a range of
        // another document, is refused.
        auto range = std::dynamic_pointer_cast<RangeObject>(args[0].toObject());
        if (range == nullptr || range->span().document != document_) {
            throw AutomationError("A field is added at a range of the document");
        }
        // Type defaults to -1, so leaving it out goes to notSupported like any type other than the
        // merge field.
        const long long type = integerArg(args, 1, -1);
        if (type != mergeFieldType) {
            notSupported("fields of type " + std::to_string(type));
        }
        const std::string fieldName(rt::trim(textArg(args, 2)));
        // After trimming, names that are empty or that contain a space or a double quote are
        // refused.
        if (fieldName.empty() || fieldName.find_first_of(" \"") != std::string::npos) {
            throw AutomationError("\"" + fieldName + "\" is no mail-merge field name");
        }
        const Span& span = range->span();
        Story& story = span.text();
        // The field takes the format of the range's first character with mergeField set. Fonts
        // carry over, while the format alone marks the field's characters, which search then
        // masks.
        CharFormat format = document_->formats.at(story.formatAt(span.start, 0));
        format.mergeField = fieldName;
        story.erase(span.start, span.end);
        // The range's text is replaced by the name between the two marks, so the field's shown
        // length is the name's size plus two.
        const std::int64_t end =
            story.insert(span.start, "\xAB" + fieldName + "\xBB", document_->intern(format));
        Selection& selection = document_->selections[static_cast<int>(span.story)];
        // The selection moves onto the field only when it started where the range did. Otherwise
        // it is left as it was, even if the edit shifted text under it.
        if (selection.start() == span.start) {
            selection.anchor = span.start;
            selection.active = end;
        }
        document_->changed = true;
        return Value(true);
    }

private:
    static constexpr long long mergeFieldType = 59;
    DocumentPtr document_;
};

class CellsObject : public Dispatch {
public:
    explicit CellsObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Cells"; }

    Value get(const std::string& name, const Args&) override {
        if (name != "autofit") {
            unknown(name);
        }
        // AutoFit marks every table that has a cell paragraph among the span's paragraphs.
        Story& story = span_.text();
        const std::size_t first = story.locate(span_.from()).first;
        const std::size_t last = story.locate(span_.to()).first;
        bool any = false;
        for (std::size_t index = first; index <= last; ++index) {
            const auto& cell = story.paragraphs[index].cell;
            // Cell places whose table number has no entry in tables are skipped. If none remain,
            // the call fails and nothing is marked changed.
            if (cell && static_cast<std::size_t>(cell->table) < span_.document->tables.size()) {
                span_.document->tables[static_cast<std::size_t>(cell->table)].autoFit = true;
                any = true;
            }
        }
        if (!any) {
            throw AutomationError("The selection is not in a table");
        }
        span_.document->changed = true;
        return Value(true);
    }

private:
    Span span_;
};

class SelectionObject : public Dispatch {
public:
    SelectionObject(StatePtr state, DocumentPtr document)
        : state_(std::move(state)), document_(std::move(document)) {}
    std::string_view typeName() const override { return "Selection"; }

    Value get(const std::string& name, const Args& args) override {
        // Every member reads document_->current anew, so the object acts on whichever story is
        // current at each call.
        Selection& selection = document_->selection();
        Story& story = document_->currentStory();
        if (name == "typetext") {
            requireArg(args, 0, name);
            type(args[0].toText());
            return Value(true);
        }
        if (name == "typeparagraph") {
            type("\r");
            return Value(true);
        }
        if (name == "insertbreak") {
            // Kind 7, the default, inserts \f and then a paragraph end. Kind 6 inserts \v as a
            // line break inside the paragraph.
            const long long kind = integerArg(args, 0, 7);
            if (kind == 7) {
                type("\f\r");
            } else if (kind == 6) {
                type("\v");
            } else {
                notSupported("InsertBreak(" + std::to_string(kind) + ")");
            }
            return Value(true);
        }
        if (name == "homekey" || name == "endkey") {
            // Both default to line units and to moving rather than extending; the result is the
            // distance moved.
            return Value(homeOrEnd(name == "endkey", integerArg(args, 0, unitLine),
                                   integerArg(args, 1, 0) != 0));
        }
        if (name == "moveup" || name == "movedown") {
            // Unit, count and extend default to lines, 1 and moving.
            return Value(moveLines(name == "movedown", integerArg(args, 0, unitLine),
                                   integerArg(args, 1, 1), integerArg(args, 2, 0) != 0));
        }
        if (name == "moveleft" || name == "moveright") {
            return Value(moveCharacters(name == "moveright", integerArg(args, 0, unitCharacter),
                                        integerArg(args, 1, 1), integerArg(args, 2, 0) != 0));
        }
        if (name == "font") {
            return Value(DispatchPtr(std::make_shared<FontObject>(span())));
        }
        if (name == "paragraphformat") {
            return Value(DispatchPtr(std::make_shared<ParagraphFormatObject>(span())));
        }
        if (name == "find") {
            return Value(DispatchPtr(std::make_shared<FindObject>(span(), &document_->find)));
        }
        if (name == "range") {
            // Freezes the current selection into a fixed span, so later moves of the selection do
            // not move the range.
            Span fixed = span();
            fixed.isSelection = false;
            fixed.start = selection.start();
            fixed.end = selection.end();
            return Value(DispatchPtr(std::make_shared<RangeObject>(fixed)));
        }
        if (name == "text") {
            // A collapsed selection reads the one character after the insertion point, which is \r
            // at a paragraph end.
            const std::int64_t end =
                selection.collapsed() ? selection.start() + 1 : selection.end();
            return Value(story.text(selection.start(), end));
        }
        if (name == "start") {
            return Value(static_cast<long long>(selection.start()));
        }
        if (name == "end") {
            return Value(static_cast<long long>(selection.end()));
        }
        if (name == "cells") {
            return Value(DispatchPtr(std::make_shared<CellsObject>(span())));
        }
        if (name == "converttotable") {
            convertToTable(args);
            return Value(true);
        }
        if (name == "collapse") {
            // Argument 0 collapses to the end; any other value, including the default 1, collapses
            // to the start.
            const std::int64_t at =
                integerArg(args, 0, 1) == 0 ? selection.end() : selection.start();
            moveTo(at, false);
            return Value(true);
        }
        if (name == "wholestory") {
            // WholeStory stops before the last paragraph end, so a one-paragraph story "ab" gets
            // active 2.
            selection.anchor = 0;
            selection.active = story.length() - 1;
            return Value(true);
        }
        if (name == "delete") {
            // With nothing selected, the next character is removed, which joins paragraphs when it
            // is a paragraph end. The end is capped at length() - 1, so the final paragraph end
            // always stays.
            const std::int64_t end =
                selection.collapsed() ? selection.start() + 1 : selection.end();
            story.erase(selection.start(), std::min(end, story.length() - 1));
            moveTo(selection.start(), false);
            document_->changed = true;
            return Value(true);
        }
        if (name == "copy" || name == "cut") {
            // The clip lives on the shared state, so it is common to all documents. It holds plain
            // text with \r for paragraph ends; Paste types it back, so paragraphs split again, but
            // the pasted text takes the typing format.
            state_->clip = story.text(selection.start(), selection.end());
            if (name == "cut") {
                story.erase(selection.start(), selection.end());
                moveTo(selection.start(), false);
                document_->changed = true;
            }
            return Value(true);
        }
        if (name == "paste") {
            // The clip is empty until the first Copy or Cut. An empty copied text still counts as
            // something to paste.
            if (!state_->clip) {
                throw AutomationError("There is nothing to paste");
            }
            type(*state_->clip);
            return Value(true);
        }
        if (name == "inlineshapes") {
            notSupported("pictures");
        }
        if (name == "goto") {
            notSupported("GoTo (bookmarks)");
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        Selection& selection = document_->selection();
        Story& story = document_->currentStory();
        if (name == "text") {
            // Setting Text replaces the selection in the typing format and then selects the new
            // text.
            const std::int64_t start = selection.start();
            story.erase(start, selection.end());
            const std::int64_t end = story.insert(start, value.toText(), selection.format);
            selection.anchor = start;
            selection.active = end;
            document_->changed = true;
        } else if (name == "start" || name == "end") {
            // The new value is clamped into the story, the other bound is kept, and the two are
            // ordered. Setting Start past End makes the old end the start and the new value the
            // end.
            const std::int64_t position = clampPosition(story, value.toInteger());
            const std::int64_t other = name == "start" ? selection.end() : selection.start();
            selection.anchor = std::min(position, other);
            selection.active = std::max(position, other);
        } else {
            unknown(name);
        }
    }

    void type(const std::string& text) {
        Selection& selection = document_->selection();
        Story& story = document_->currentStory();
        // Replaces any selected text with the text in the typing format and leaves a collapsed
        // selection just after it. Paste and WordBasic's Insert also type through here.
        const std::int64_t start = selection.start();
        if (!selection.collapsed()) {
            story.erase(start, selection.end());
        }
        const std::int64_t end = story.insert(start, text, selection.format);
        selection.anchor = selection.active = end;
        document_->changed = true;
    }

private:
    StatePtr state_;
    DocumentPtr document_;

    Span span() const {
        // start and end stay 0 because isSelection makes the span read the live selection instead.
        Span result;
        result.document = document_;
        result.story = document_->current;
        result.isSelection = true;
        return result;
    }

    void moveTo(std::int64_t position, bool extend) {
        Selection& selection = document_->selection();
        const Story& story = document_->currentStory();
        // Clamping to length() - 1 lets the point sit before, but never after, the final paragraph
        // end.
        position = std::clamp<std::int64_t>(position, 0, story.length() - 1);
        selection.active = position;
        if (!extend) {
            selection.anchor = position;
            // Moving without extending collapses the selection and takes the typing format from
            // the character before the new point (the first character at 0). The old typing format
            // is kept where that paragraph is empty.
            selection.format =
                story.formatAt(std::max<std::int64_t>(position - 1, 0), selection.format);
        }
    }

    long long homeOrEnd(bool toEnd, long long unit, bool extend) {
        Selection& selection = document_->selection();
        const Story& story = document_->currentStory();
        const std::int64_t before = selection.active;
        std::int64_t target = 0;
        if (unit == unitStory) {
            target = toEnd ? story.length() - 1 : 0;
        } else if (unit == unitLine || unit == unitParagraph) {
            const auto [index, offset] = story.locate(selection.active);
            target = story.positionOf(index, toEnd ? story.paragraphs[index].text.size() : 0);
        } else {
            notSupported("moving by unit " + std::to_string(unit));
        }
        moveTo(target, extend);
        // The result is how many positions the active end moved.
        return std::llabs(selection.active - before);
    }

    long long moveLines(bool down, long long unit, long long count, bool extend) {
        if (unit != unitLine && unit != unitParagraph) {
            notSupported("moving up or down by unit " + std::to_string(unit));
        }
        Selection& selection = document_->selection();
        const Story& story = document_->currentStory();
        // Without extend, a selection first moves its active end to the side of the move; moveTo
        // then collapses it there.
        if (!extend && !selection.collapsed()) {
            selection.active = down ? selection.end() : selection.start();
        }
        const auto [index, offset] = story.locate(selection.active);
        const long long last = static_cast<long long>(story.paragraphs.size()) - 1;
        // Lines are taken as paragraphs: the point moves count paragraphs, clamped to the story.
        // It keeps its offset when the target paragraph is long enough, else goes to that
        // paragraph's end. In "abc", "d", moving down from offset 2 lands at position 5.
        const long long target =
            std::clamp<long long>(static_cast<long long>(index) + (down ? count : -count), 0, last);
        const std::size_t targetIndex = static_cast<std::size_t>(target);
        const std::size_t targetOffset =
            std::min(offset, story.paragraphs[targetIndex].text.size());
        moveTo(story.positionOf(targetIndex, targetOffset), extend);
        // Counts the paragraphs actually crossed, which the clamp can make fewer than count.
        return std::llabs(target - static_cast<long long>(index));
    }

    long long moveCharacters(bool right, long long unit, long long count, bool extend) {
        Selection& selection = document_->selection();
        const Story& story = document_->currentStory();
        if (unit != unitCharacter && unit != unitWord) {
            notSupported("moving left or right by unit " + std::to_string(unit));
        }
        std::int64_t position = selection.active;
        long long moved = 0;
        // A selection moved without extending first collapses onto the side of the move, and that
        // counts as one step.
        if (!extend && !selection.collapsed() && count > 0) {
            position = right ? selection.end() : selection.start();
            --count;
            ++moved;
        }
        // The whole story with \r for paragraph ends, indexed by story position.
        const std::string text = story.text(0, story.length());
        for (long long step = 0; step < count; ++step) {
            const std::int64_t before = position;
            if (unit == unitCharacter) {
                position += right ? 1 : -1;
            } else if (right) {
                while (position < static_cast<std::int64_t>(text.size()) &&
                       isWordCharacter(text[static_cast<std::size_t>(position)])) {
                    ++position;
                }
                while (position < static_cast<std::int64_t>(text.size()) &&
                       !isWordCharacter(text[static_cast<std::size_t>(position)])) {
                    ++position;
                }
            } else {
                while (position > 0 &&
                       !isWordCharacter(text[static_cast<std::size_t>(position - 1)])) {
                    --position;
                }
                while (position > 0 &&
                       isWordCharacter(text[static_cast<std::size_t>(position - 1)])) {
                    --position;
                }
            }
            // Each step is clamped to the last paragraph end, and a step that does not move ends
            // the loop, so moved counts only real steps.
            position = std::clamp<std::int64_t>(position, 0, story.length() - 1);
            if (position == before) {
                break;
            }
            ++moved;
        }
        moveTo(position, extend);
        return moved;
    }

    // ConvertToTable(Separator, NumRows, NumColumns, InitialColumnWidth, Format, ...): the
    // paragraphs of the selection become the rows of a table, split into cells at the
    // separator (0 paragraphs, 1 tabs, 2 commas, 3 semicolons).
    void convertToTable(const Args& args) {
        Selection& selection = document_->selection();
        Story& story = document_->currentStory();
        const long long separatorKind = integerArg(args, 0, 1);
        char separator = '\t';
        if (separatorKind == 2) {
            separator = ',';
        } else if (separatorKind == 3) {
            separator = ';';
        } else if (separatorKind == 0) {
            // \0 means no splitting: each paragraph becomes a single cell.
            separator = '\0';
        } else if (separatorKind != 1) {
            notSupported("table separator " + std::to_string(separatorKind));
        }
        const auto [firstIndex, firstOffset] = story.locate(selection.start());
        auto [lastIndex, lastOffset] = story.locate(selection.end());
        // A selection that ends at the very start of a paragraph leaves that paragraph out of the
        // table.
        if (lastIndex > firstIndex && lastOffset == 0) {
            --lastIndex;
        }
        // If any chosen paragraph is already a cell, the call fails before anything changes.
        for (std::size_t index = firstIndex; index <= lastIndex; ++index) {
            if (story.paragraphs[index].cell) {
                throw AutomationError("The selection is already in a table");
            }
        }
        // The new table's number is its index in tables, and argument 4 sets its format.
        const int table = static_cast<int>(document_->tables.size());
        document_->tables.push_back({static_cast<int>(integerArg(args, 4, 0)), false});
        std::vector<Paragraph> cells;
        for (std::size_t index = firstIndex; index <= lastIndex; ++index) {
            const Paragraph& line = story.paragraphs[index];
            const int row = static_cast<int>(index - firstIndex);
            int column = 0;
            std::size_t start = 0;
            // Each separator starts a new cell paragraph with the line's alignment, the text
            // between separators and the matching format numbers; the separators themselves are
            // dropped. "a,b" split at commas gives cells "a" and "b" in columns 0 and 1 of that
            // row.
            for (;;) {
                const std::size_t stop =
                    separator == '\0' ? std::string::npos : line.text.find(separator, start);
                Paragraph cell;
                cell.alignment = line.alignment;
                cell.cell = CellPlace{table, row, column};
                const std::size_t end = stop == std::string::npos ? line.text.size() : stop;
                cell.text = line.text.substr(start, end - start);
                cell.formats.assign(line.formats.begin() + static_cast<std::ptrdiff_t>(start),
                                    line.formats.begin() + static_cast<std::ptrdiff_t>(end));
                cells.push_back(std::move(cell));
                if (stop == std::string::npos) {
                    break;
                }
                start = stop + 1;
                ++column;
            }
        }
        const std::size_t count = cells.size();
        // The chosen paragraphs are replaced by the cells, one paragraph per cell, so the story
        // gains a paragraph for every extra column.
        story.paragraphs.erase(story.paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                               story.paragraphs.begin() + static_cast<std::ptrdiff_t>(lastIndex) +
                                   1);
        story.paragraphs.insert(story.paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                                std::make_move_iterator(cells.begin()),
                                std::make_move_iterator(cells.end()));
        const std::size_t lastCell = firstIndex + count - 1;
        // The selection then runs from the first cell's start to the end of the last cell's text.
        selection.anchor = story.positionOf(firstIndex, 0);
        selection.active = story.positionOf(lastCell, story.paragraphs[lastCell].text.size());
        document_->changed = true;
    }
};

class PageSetupObject : public Dispatch {
public:
    explicit PageSetupObject(DocumentPtr document) : document_(std::move(document)) {}
    std::string_view typeName() const override { return "PageSetup"; }

    Value get(const std::string& name, const Args&) override {
        WordPageSetup& page = document_->page;
        if (name == "papersize") {
            return Value(page.paperSize);
        }
        if (name == "orientation") {
            return Value(page.orientation);
        }
        // A non-null pointer from pageMargin names the margin field that matches the name.
        if (double* margin = pageMargin(page, name)) {
            return Value(*margin);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        WordPageSetup& page = document_->page;
        if (name == "papersize") {
            const long long size = value.toInteger();
            // Only the five listed paper sizes are accepted.
            if (size != 2 && size != 4 && size != 6 && size != 7 && size != 9) {
                notSupported("paper size " + std::to_string(size));
            }
            page.paperSize = static_cast<int>(size);
        } else if (name == "orientation") {
            const long long orientation = value.toInteger();
            if (orientation != 0 && orientation != 1) {
                throw AutomationError("The orientation is 0 (portrait) or 1 (landscape)");
            }
            page.orientation = static_cast<int>(orientation);
        } else if (double* margin = pageMargin(page, name)) {
            // Margins are points, from 0 to 1584.
            const double points = value.toNumber();
            if (points < 0 || points > 1584) {
                throw AutomationError("A margin lies between 0 and 1584 points");
            }
            *margin = points;
        } else {
            unknown(name);
        }
        // The document is marked changed after any set that gets through, even one that stores the
        // same value.
        document_->changed = true;
    }

private:
    DocumentPtr document_;
};

// The view of the active window: its type and which story it edits (the seek view).
class ViewObject : public Dispatch {
public:
    explicit ViewObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "View"; }

    Value get(const std::string& name, const Args&) override {
        // Acts on the document that is active at each call, not on the one that was active when
        // the object was made.
        const DocumentPtr document = state_->requireDocument();
        if (name == "type") {
            return Value(document->viewType);
        }
        if (name == "seekview") {
            // The main story reads 0, the header 9 and the footer 10.
            switch (document->current) {
            case StoryKind::header:
                return Value(9);
            case StoryKind::footer:
                return Value(10);
            case StoryKind::main:
                break;
            }
            return Value(0);
        }
        unknown(name);
    }

    void set(const std::string& name, const Args&, const Value& value) override {
        const DocumentPtr document = state_->requireDocument();
        if (name == "type") {
            const long long type = value.toInteger();
            if (type < 1 || type > 7) {
                throw AutomationError("Unknown view type " + std::to_string(type));
            }
            document->viewType = static_cast<int>(type);
            return;
        }
        if (name != "seekview") {
            unknown(name);
        }
        const long long view = value.toInteger();
        StoryKind story = StoryKind::main;
        // Both 1 and 9 select the header, and both 4 and 10 the footer; other nonzero values go to
        // notSupported.
        if (view == 1 || view == 9) {
            story = StoryKind::header;
        } else if (view == 4 || view == 10) {
            story = StoryKind::footer;
        } else if (view != 0) {
            notSupported("seek view " + std::to_string(view));
        }
        // Seeking the story that is already current leaves its selection alone.
        if (story == document->current) {
            return;
        }
        document->current = story;
        // Returning to the main story keeps its earlier selection, since each story has its own
        // entry in selections.
        if (story != StoryKind::main) {
            // Entering a header or footer puts the insertion point at its start.
            Selection& selection = document->selection();
            selection.anchor = selection.active = 0;
            selection.format = document->story(story).formatAt(0, 0);
        }
    }

private:
    StatePtr state_;
};

class PaneObject : public Dispatch {
public:
    explicit PaneObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Pane"; }

    Value get(const std::string& name, const Args&) override {
        if (name == "view") {
            return Value(DispatchPtr(std::make_shared<ViewObject>(state_)));
        }
        unknown(name);
    }

private:
    StatePtr state_;
};

class DocumentObject;

class WindowObject : public Dispatch {
public:
    explicit WindowObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Window"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override {
        if (name != "windowstate") {
            unknown(name);
        }
        // Stored on the shared state, so every window object reads the same value.
        state_->windowState = static_cast<int>(value.toInteger());
    }

private:
    StatePtr state_;
};

class DocumentObject : public Dispatch {
public:
    DocumentObject(StatePtr state, DocumentPtr document)
        : state_(std::move(state)), document_(std::move(document)) {}
    std::string_view typeName() const override { return "Document"; }

    Value get(const std::string& name, const Args& args) override {
        // Properties that documentFileProperty answers take precedence over the names below.
        if (auto property = documentFileProperty(*document_, name)) {
            return *property;
        }
        if (name == "readonly") {
            return Value(document_->readOnly);
        }
        if (name == "activate") {
            state_->activeDocument = document_;
            return Value(true);
        }
        if (name == "save") {
            save();
            return Value(true);
        }
        if (name == "saveas" || name == "saveas2") {
            saveAs(args);
            return Value(true);
        }
        if (name == "close") {
            close(args);
            return Value(true);
        }
        if (name == "range") {
            // Range(Start, End) always works on the main story. Both are clamped, End defaults to
            // length(), and End never falls below Start.
            Story& story = document_->story(StoryKind::main);
            Span span;
            span.document = document_;
            span.start = clampPosition(story, integerArg(args, 0, 0));
            span.end =
                std::max(span.start, clampPosition(story, integerArg(args, 1, story.length())));
            return Value(DispatchPtr(std::make_shared<RangeObject>(span)));
        }
        if (name == "content") {
            Span span;
            span.document = document_;
            // Content covers the whole main story, final paragraph end included.
            span.end = document_->story(StoryKind::main).length();
            return Value(DispatchPtr(std::make_shared<RangeObject>(span)));
        }
        if (name == "pagesetup") {
            return Value(DispatchPtr(std::make_shared<PageSetupObject>(document_)));
        }
        if (name == "activewindow") {
            return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
        }
        if (name == "mailmerge") {
            notSupported("mail merge");
        }
        if (name == "fields") {
            return Value(DispatchPtr(std::make_shared<FieldsObject>(document_)));
        }
        if (name == "checkspelling" || name == "checkgrammar") {
            notSupported("proofing");
        }
        if (name == "printout") {
            notSupported("printing");
        }
        if (name == "bookmarks") {
            notSupported("bookmarks");
        }
        unknown(name);
    }

    // Close(SaveChanges): 0 does not save, -2 would ask (taken as no), any other value saves.
    void close(const Args& args) {
        // SaveChanges defaults to 0, and an unchanged document is not written whatever the
        // argument says.
        const long long saveChanges = integerArg(args, 0, 0);
        if (saveChanges != 0 && saveChanges != -2 && document_->changed) {
            save();
        }
        state_->close(document_);
    }

private:
    StatePtr state_;
    DocumentPtr document_;

    void save() {
        // Save needs a path and refuses read-only documents. changed is cleared only after
        // writeDocx returns.
        if (document_->path.empty()) {
            throw AutomationError("The document \"" + document_->name +
                                  "\" has no file yet; save it with SaveAs");
        }
        if (document_->readOnly) {
            throw AutomationError("The document \"" + document_->name + "\" is read-only");
        }
        writeDocx(*document_, document_->path);
        document_->changed = false;
    }

    // SaveAs(FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
    //        ReadOnlyRecommended, ...).
    void saveAs(const Args& args) {
        requireArg(args, 0, "SaveAs");
        // Arguments 3 and 5 are the two passwords; a non-empty text in either goes to
        // notSupported.
        for (const std::size_t index : {std::size_t{3}, std::size_t{5}}) {
            if (hasArg(args, index) && args[index].isText() && !args[index].toText().empty()) {
                notSupported("saving a document with a password");
            }
        }
        const std::filesystem::path file = documentPath(args[0].toText());
        writeDocx(*document_, file);
        // After writing, the document takes the new path and name and is no longer read-only. It
        // is also taken out of the state's shown set, keyed by its address.
        document_->path = file;
        document_->name = documentName(file);
        document_->readOnly = false;
        document_->changed = false;
        state_->shown.erase(document_.get());
    }
};

Value WindowObject::get(const std::string& name, const Args& args) {
    if (name == "activepane") {
        return Value(DispatchPtr(std::make_shared<PaneObject>(state_)));
    }
    if (name == "view") {
        return Value(DispatchPtr(std::make_shared<ViewObject>(state_)));
    }
    if (name == "windowstate") {
        return Value(state_->windowState);
    }
    if (name == "activate") {
        return Value(true);
    }
    if (name == "close") {
        // Closes the document active at the call, through a temporary DocumentObject.
        DocumentObject(state_, state_->requireDocument()).close(args);
        return Value(true);
    }
    unknown(name);
}

class DocumentsObject : public Dispatch {
public:
    explicit DocumentsObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Documents"; }

    Value get(const std::string& name, const Args& args) override {
        // Every member first calls requireRunning on the state.
        state_->requireRunning();
        if (name == "count") {
            return Value(static_cast<long long>(state_->documents.size()));
        }
        if (name == "item" || name == "items") {
            requireArg(args, 0, name);
            return Value(item(args[0]));
        }
        if (name == "add") {
            auto document = std::make_shared<WordDocument>();
            // Add with a file name reads that file and then clears the path, so the new document
            // has no file and Save needs SaveAs.
            if (hasArg(args, 0) && args[0].isText() && !args[0].toText().empty()) {
                *document = readDocx(documentPath(args[0].toText()));
                document->path.clear();
            }
            // Names come from a counter on the state, so successive documents are Dokument1,
            // Dokument2 and so on.
            document->name = "Dokument" + std::to_string(state_->nextDocumentNumber++);
            document->changed = false;
            return Value(adopt(document));
        }
        if (name == "open") {
            return Value(open(args));
        }
        if (name == "close") {
            // Each document is closed from the back with the same SaveChanges argument. The loop
            // ends only as each close takes its document off the list.
            while (!state_->documents.empty()) {
                DocumentObject(state_, state_->documents.back()).close(args);
            }
            return Value(true);
        }
        unknown(name);
    }

private:
    StatePtr state_;

    DispatchPtr adopt(const DocumentPtr& document) {
        // Each added or newly opened document joins the list and becomes the active document.
        state_->documents.push_back(document);
        state_->activeDocument = document;
        return std::make_shared<DocumentObject>(state_, document);
    }

    // Open(FileName, ConfirmConversions, ReadOnly, AddToRecentFiles, PasswordDocument, ...).
    DispatchPtr open(const Args& args) {
        requireArg(args, 0, "Open");
        if (hasArg(args, 4) && !args[4].toText().empty()) {
            notSupported("opening a document with a password");
        }
        const std::filesystem::path file = documentPath(args[0].toText());
        // Opening a file that is already open activates that document instead of reading it again,
        // so ReadOnly has no effect in that case.
        if (const DocumentPtr open = openFromFile(state_->documents, file)) {
            state_->activeDocument = open;
            return std::make_shared<DocumentObject>(state_, open);
        }
        auto document = std::make_shared<WordDocument>(readDocx(file));
        // ReadOnly is argument 2 and defaults to false.
        document->readOnly = boolArg(args, 2, false);
        document->changed = false;
        return adopt(document);
    }

    DispatchPtr item(const Value& which) const {
        return std::make_shared<DocumentObject>(
            state_, itemByNameOrNumber(state_->documents, which, "document"));
    }
};

class OptionsObject : public Dispatch {
public:
    explicit OptionsObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Options"; }

    Value get(const std::string& name, const Args& args) override {
        if (name != "defaultfilepath") {
            unknown(name);
        }
        requireArg(args, 0, name);
        // Default paths are kept by their integer kind, and a kind never set reads as an empty
        // string.
        const auto found = state_->defaultPaths.find(args[0].toInteger());
        return Value(found == state_->defaultPaths.end() ? std::string() : found->second);
    }

    void set(const std::string& name, const Args& args, const Value& value) override {
        if (name != "defaultfilepath") {
            unknown(name);
        }
        requireArg(args, 0, name);
        state_->defaultPaths[args[0].toInteger()] = value.toText();
    }

private:
    StatePtr state_;
};

class WordBasicObject : public Dispatch {
public:
    explicit WordBasicObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "WordBasic"; }

    Value get(const std::string& name, const Args& args) override {
        // Only Insert is offered; it types its text at the selection of the active document.
        if (name != "insert") {
            notSupported("WordBasic." + name);
        }
        SelectionObject(state_, state_->requireDocument()).type(textArg(args, 0));
        return Value(true);
    }

private:
    StatePtr state_;
};

class WordApplication : public ApplicationObject {
public:
    explicit WordApplication(StatePtr state)
        : ApplicationObject(state, "Microsoft Word"), state_(std::move(state)) {}

protected:
    Value getMember(const std::string& name, const Args& args) override {
        if (name == "documents") {
            auto documents = std::make_shared<DocumentsObject>(state_);
            // Documents with an argument acts as Documents.Item.
            return args.empty() ? Value(DispatchPtr(documents)) : documents->get("item", args);
        }
        // Document and ActiveDocument both give the active document.
        if (name == "activedocument" || name == "document") {
            return Value(
                DispatchPtr(std::make_shared<DocumentObject>(state_, state_->requireDocument())));
        }
        if (name == "selection") {
            return Value(
                DispatchPtr(std::make_shared<SelectionObject>(state_, state_->requireDocument())));
        }
        if (name == "activewindow") {
            return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
        }
        if (name == "options") {
            return Value(DispatchPtr(std::make_shared<OptionsObject>(state_)));
        }
        if (name == "wordbasic") {
            return Value(DispatchPtr(std::make_shared<WordBasicObject>(state_)));
        }
        if (name == "run") {
            notSupported("macros");
        }
        unknown(name);
    }

    // Window states 0 to 2 are accepted.
    bool isWindowState(long long value) const override { return value >= 0 && value <= 2; }

    void present() override { state_->present(); }

    void closeAll() override {
        // Drops every document without saving and leaves no active document.
        state_->documents.clear();
        state_->activeDocument.reset();
    }

private:
    StatePtr state_;
};

} // namespace

DispatchPtr makeWordApplication(std::shared_ptr<WordState> state) {
    // The state is shared with every object the application hands out, so they all see the same
    // documents, clip and selections.
    return std::make_shared<WordApplication>(std::move(state));
}

} // namespace rt::automation
