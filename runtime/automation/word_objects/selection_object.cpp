/*
 * Answers property reads and writes on the Selection of the active document, always acting on the
 * selection and current story that the document names at the time of the call. get asks the
 * typing, moving, part and editing groups in turn; each returns no value for a name outside its
 * group, and any name left over ends in a not-supported or unknown-name error. Edits go through
 * type or through direct erase and insert on the story, then set the document's changed flag.
 * Moves by key, line and character all end in moveTo, which clamps the point and picks up the
 * typing format. Copy and cut keep their text in the shared state for paste.
 */
#include "runtime/automation/word_objects/selection_object.h"

#include "runtime/automation/word_objects/cells_object.h"
#include "runtime/automation/word_objects/find_object.h"
#include "runtime/automation/word_objects/font_object.h"
#include "runtime/automation/word_objects/paragraph_format_object.h"
#include "runtime/automation/word_objects/range_object.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace rt::automation::word {

// The four groups share no names, so the order of the calls only decides which group answers
// first.
Value SelectionObject::get(const std::string& name, const Args& args) {
    if (std::optional<Value> answer = typing(name, args)) {
        return *answer;
    }
    if (std::optional<Value> answer = moving(name, args)) {
        return *answer;
    }
    if (std::optional<Value> answer = part(name)) {
        return *answer;
    }
    if (std::optional<Value> answer = editing(name)) {
        return *answer;
    }
    if (name == "inlineshapes") {
        notSupported("pictures");
    }
    if (name == "goto") {
        notSupported("GoTo (bookmarks)");
    }
    unknown(name);
}

std::optional<Value> SelectionObject::typing(const std::string& name, const Args& args) {
    if (name == "typetext") {
        requireArg(args, 0, name);
        type(args[0].toText());
    } else if (name == "typeparagraph") {
        // A paragraph is typed as a carriage return character.
        type("\r");
    } else if (name == "insertbreak") {
        // With no argument the break kind is 7, which types a form feed and a carriage return;
        // kind 6 types a vertical tab, and any other kind is not supported.
        const long long kind = integerArg(args, 0, 7);
        if (kind == 7) {
            type("\f\r");
        } else if (kind == 6) {
            type("\v");
        } else {
            notSupported("InsertBreak(" + std::to_string(kind) + ")");
        }
    } else if (name == "converttotable") {
        convertToTable(args);
    } else {
        return std::nullopt;
    }
    return Value(true);
}

std::optional<Value> SelectionObject::moving(const std::string& name, const Args& args) {
    if (name == "homekey" || name == "endkey") {
        // With no arguments the unit is a line and the selection does not extend; any non-zero
        // second argument extends it.
        return Value(homeOrEnd(name == "endkey", integerArg(args, 0, unitLine),
                               integerArg(args, 1, 0) != 0));
    }
    if (name == "moveup" || name == "movedown") {
        return Value(moveLines(name == "movedown", integerArg(args, 0, unitLine),
                               integerArg(args, 1, 1), integerArg(args, 2, 0) != 0));
    }
    if (name == "moveleft" || name == "moveright") {
        return Value(moveCharacters(name == "moveright", integerArg(args, 0, unitCharacter),
                                    integerArg(args, 1, 1), integerArg(args, 2, 0) != 0));
    }
    if (name == "collapse") {
        const Selection& selection = document_->selection();
        // Direction 0 collapses to the end; any other value, 1 by default, collapses to the start.
        const std::int64_t at = integerArg(args, 0, 1) == 0 ? selection.end() : selection.start();
        moveTo(at, false);
        return Value(true);
    }
    if (name == "wholestory") {
        Selection& selection = document_->selection();
        selection.anchor = 0;
        // The end is length minus one, the same upper bound that moveTo clamps to.
        selection.active = document_->currentStory().length() - 1;
        return Value(true);
    }
    return std::nullopt;
}

std::optional<Value> SelectionObject::part(const std::string& name) const {
    const Selection& selection = document_->selection();
    if (name == "font") {
        // Font, paragraph format, find and cells receive a selection span, which reads the live
        // selection whenever they use it.
        return Value(DispatchPtr(std::make_shared<FontObject>(span())));
    }
    if (name == "paragraphformat") {
        return Value(DispatchPtr(std::make_shared<ParagraphFormatObject>(span())));
    }
    if (name == "find") {
        // Find over the selection also receives the document's shared find settings.
        return Value(DispatchPtr(std::make_shared<FindObject>(span(), &document_->find)));
    }
    if (name == "range") {
        // Range copies the selection's present bounds into a fixed span, so later moves of the
        // selection do not change the range.
        Span fixed = span();
        fixed.isSelection = false;
        fixed.start = selection.start();
        fixed.end = selection.end();
        return Value(DispatchPtr(std::make_shared<RangeObject>(fixed)));
    }
    if (name == "cells") {
        return Value(DispatchPtr(std::make_shared<CellsObject>(span())));
    }
    if (name == "text") {
        // A collapsed selection reads the one character after the insertion point; at start 5 it
        // returns text(5, 6).
        const std::int64_t end = selection.collapsed() ? selection.start() + 1 : selection.end();
        return Value(document_->currentStory().text(selection.start(), end));
    }
    if (name == "start") {
        return Value(static_cast<long long>(selection.start()));
    }
    if (name == "end") {
        return Value(static_cast<long long>(selection.end()));
    }
    return std::nullopt;
}

std::optional<Value> SelectionObject::editing(const std::string& name) {
    Selection& selection = document_->selection();
    Story& story = document_->currentStory();
    if (name == "delete") {
        // A collapsed selection deletes the next character, but the end is capped at length minus
        // one, so the story's last position is never erased; with start at length minus one, the
        // erase range is empty.
        const std::int64_t end = selection.collapsed() ? selection.start() + 1 : selection.end();
        story.erase(selection.start(), std::min(end, story.length() - 1));
        moveTo(selection.start(), false);
        document_->changed = true;
    } else if (name == "copy" || name == "cut") {
        // Copy and cut replace any earlier clip; a collapsed selection stores an empty text, which
        // paste still accepts.
        state_->clip = story.text(selection.start(), selection.end());
        if (name == "cut") {
            story.erase(selection.start(), selection.end());
            moveTo(selection.start(), false);
            document_->changed = true;
        }
    } else if (name == "paste") {
        // Paste throws until something has been copied or cut; after that it types the clip,
        // replacing the selection as TypeText does.
        if (!state_->clip) {
            throw AutomationError("There is nothing to paste");
        }
        type(*state_->clip);
    } else {
        return std::nullopt;
    }
    return Value(true);
}

void SelectionObject::set(const std::string& name, const Args&, const Value& value) {
    Selection& selection = document_->selection();
    Story& story = document_->currentStory();
    // The new text stays selected from start to the end that insert returns, written in the
    // selection's format.
    if (name == "text") {
        const std::int64_t start = selection.start();
        story.erase(start, selection.end());
        const std::int64_t end = story.insert(start, value.toText(), selection.format);
        selection.anchor = start;
        selection.active = end;
        document_->changed = true;
    } else if (name == "start" || name == "end") {
        // The other bound is kept and the two are ordered; setting start to 10 while end is 4
        // gives anchor 4 and active 10. clampPosition bounds the value to 0 through the story's
        // length.
        const std::int64_t position = clampPosition(story, value.toInteger());
        const std::int64_t other = name == "start" ? selection.end() : selection.start();
        selection.anchor = std::min(position, other);
        selection.active = std::max(position, other);
    } else {
        unknown(name);
    }
}

// Erases a non-empty selection, inserts at its start in the selection's format, and leaves a
// collapsed insertion point after the text. WordBasic's Insert types through here as well.
void SelectionObject::type(const std::string& text) {
    Selection& selection = document_->selection();
    Story& story = document_->currentStory();
    const std::int64_t start = selection.start();
    if (!selection.collapsed()) {
        story.erase(start, selection.end());
    }
    const std::int64_t end = story.insert(start, text, selection.format);
    selection.anchor = selection.active = end;
    document_->changed = true;
}

// Start and end stay zero, as from and to read the live selection of this story whenever
// isSelection is set.
Span SelectionObject::span() const {
    Span result;
    result.document = document_;
    result.story = document_->current;
    result.isSelection = true;
    return result;
}

void SelectionObject::moveTo(std::int64_t position, bool extend) {
    Selection& selection = document_->selection();
    const Story& story = document_->currentStory();
    // The point is clamped to 0 through length minus one. Only a move that does not extend also
    // drops the anchor and reloads the typing format from the character before the point, or from
    // position 0 when the point is 0.
    position = std::clamp<std::int64_t>(position, 0, story.length() - 1);
    selection.active = position;
    if (!extend) {
        selection.anchor = position;
        selection.format =
            story.formatAt(std::max<std::int64_t>(position - 1, 0), selection.format);
    }
}

// Returns the distance the active end moved in characters; going from active 12 to a paragraph
// start at 8 returns 4.
long long SelectionObject::homeOrEnd(bool toEnd, long long unit, bool extend) {
    Selection& selection = document_->selection();
    const Story& story = document_->currentStory();
    const std::int64_t before = selection.active;
    std::int64_t target = 0;
    if (unit == unitStory) {
        target = toEnd ? story.length() - 1 : 0;
    } else if (unit == unitLine || unit == unitParagraph) {
        // Line and paragraph both go to the start of the active paragraph, or to the position just
        // after its last character.
        const auto [index, offset] = story.locate(selection.active);
        target = story.positionOf(index, toEnd ? story.paragraphs[index].text.size() : 0);
    } else {
        notSupported("moving by unit " + std::to_string(unit));
    }
    moveTo(target, extend);
    return std::llabs(selection.active - before);
}

long long SelectionObject::moveLines(bool down, long long unit, long long count, bool extend) {
    if (unit != unitLine && unit != unitParagraph) {
        notSupported("moving up or down by unit " + std::to_string(unit));
    }
    Selection& selection = document_->selection();
    const Story& story = document_->currentStory();
    // Without extend, a non-empty selection is first moved to its end when going down or to its
    // start when going up.
    if (!extend && !selection.collapsed()) {
        selection.active = down ? selection.end() : selection.start();
    }
    const auto [index, offset] = story.locate(selection.active);
    const long long last = static_cast<long long>(story.paragraphs.size()) - 1;
    // The target paragraph is clamped to the first and last; moving up 3 from paragraph 1 lands on
    // paragraph 0, and the result is 1.
    const long long target =
        std::clamp<long long>(static_cast<long long>(index) + (down ? count : -count), 0, last);
    const std::size_t targetIndex = static_cast<std::size_t>(target);
    // The column offset is kept where the target paragraph is long enough; offset 10 into a
    // 4-character paragraph lands at its end.
    const std::size_t targetOffset = std::min(offset, story.paragraphs[targetIndex].text.size());
    moveTo(story.positionOf(targetIndex, targetOffset), extend);
    return std::llabs(target - static_cast<long long>(index));
}

long long SelectionObject::moveCharacters(bool right, long long unit, long long count,
                                          bool extend) {
    Selection& selection = document_->selection();
    const Story& story = document_->currentStory();
    if (unit != unitCharacter && unit != unitWord) {
        notSupported("moving left or right by unit " + std::to_string(unit));
    }
    std::int64_t position = selection.active;
    long long moved = 0;
    // Without extend, collapsing a non-empty selection to the side of the move uses up one step
    // and counts as one move, so MoveRight by 1 over 3..8 just lands at 8.
    if (!extend && !selection.collapsed() && count > 0) {
        position = right ? selection.end() : selection.start();
        --count;
        ++moved;
    }
    // Word moves scan the whole story text, and the loop stops early once a step leaves the
    // position unchanged, so moved counts only real steps.
    const std::string text = story.text(0, story.length());
    for (long long step = 0; step < count; ++step) {
        const std::int64_t before = position;
        if (unit == unitCharacter) {
            position += right ? 1 : -1;
        } else if (right) {
            // Going right skips the rest of the current word, then the non-word characters after
            // it, landing at the start of the next word.
            while (position < static_cast<std::int64_t>(text.size()) &&
                   isWordCharacter(text[static_cast<std::size_t>(position)])) {
                ++position;
            }
            while (position < static_cast<std::int64_t>(text.size()) &&
                   !isWordCharacter(text[static_cast<std::size_t>(position)])) {
                ++position;
            }
        } else {
            // Going left skips non-word characters before the point, then the word itself, landing
            // at that word's start.
            while (position > 0 && !isWordCharacter(text[static_cast<std::size_t>(position - 1)])) {
                --position;
            }
            while (position > 0 && isWordCharacter(text[static_cast<std::size_t>(position - 1)])) {
                --position;
            }
        }
        position = std::clamp<std::int64_t>(position, 0, story.length() - 1);
        if (position == before) {
            break;
        }
        ++moved;
    }
    moveTo(position, extend);
    return moved;
}

void SelectionObject::convertToTable(const Args& args) {
    Selection& selection = document_->selection();
    Story& story = document_->currentStory();
    // With no argument the separator is a tab; kind 0 uses no separator, so each paragraph becomes
    // a single cell.
    const long long separatorKind = integerArg(args, 0, 1);
    char separator = '\t';
    if (separatorKind == 2) {
        separator = ',';
    } else if (separatorKind == 3) {
        separator = ';';
    } else if (separatorKind == 0) {
        separator = '\0';
    } else if (separatorKind != 1) {
        notSupported("table separator " + std::to_string(separatorKind));
    }
    const auto [firstIndex, firstOffset] = story.locate(selection.start());
    auto [lastIndex, lastOffset] = story.locate(selection.end());
    // A selection that ends at offset 0 of a later paragraph leaves that paragraph out of the
    // table.
    if (lastIndex > firstIndex && lastOffset == 0) {
        --lastIndex;
    }
    // Every paragraph is checked before anything changes, so this error leaves the story as it
    // was.
    for (std::size_t index = firstIndex; index <= lastIndex; ++index) {
        if (story.paragraphs[index].cell) {
            throw AutomationError("The selection is already in a table");
        }
    }
    // The table's number is its index in tables; the argument at index 4 is stored with it, 0 by
    // default.
    const int table = static_cast<int>(document_->tables.size());
    document_->tables.push_back({static_cast<int>(integerArg(args, 4, 0)), false});
    std::vector<Paragraph> cells;
    for (std::size_t index = firstIndex; index <= lastIndex; ++index) {
        const Paragraph& line = story.paragraphs[index];
        const int row = static_cast<int>(index - firstIndex);
        int column = 0;
        std::size_t start = 0;
        // Each separator ends a cell: "a,b," split at commas gives "a", "b" and an empty third
        // cell. Every cell keeps its characters' formats and the line's alignment.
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
    // The selected paragraphs are replaced by the cell paragraphs in row order, and the selection
    // then runs from the first cell's start to the last cell's end.
    story.paragraphs.erase(story.paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                           story.paragraphs.begin() + static_cast<std::ptrdiff_t>(lastIndex) + 1);
    story.paragraphs.insert(story.paragraphs.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                            std::make_move_iterator(cells.begin()),
                            std::make_move_iterator(cells.end()));
    const std::size_t lastCell = firstIndex + count - 1;
    selection.anchor = story.positionOf(firstIndex, 0);
    selection.active = story.positionOf(lastCell, story.paragraphs[lastCell].text.size());
    document_->changed = true;
}

} // namespace rt::automation::word
