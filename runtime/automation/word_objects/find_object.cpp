/*
 * Searches the text of a span and replaces hits, with settings either shared with the selection or
 * local to one Find object. Execute copies its arguments into the settings, builds a copy of the
 * span's text (the whole story for the selection) with field characters masked, and searches it
 * with findText from the selection or from one end of the range, wrapping once if asked. A hit can
 * be replaced in place and, for the selection, becomes the new selection; Replace 2 goes to
 * replaceAll instead.
 */
#include "runtime/automation/word_objects/find_object.h"

#include "runtime/core/croatian_case.h"

#include <vector>

namespace rt::automation::word {

namespace {

// Finds the next occurrence of `wanted` in `text` from `from` on (forward) or before `from`
// (backward); npos when there is none.
std::size_t findText(const std::string& text, const FindSettings& settings, std::size_t from,
                     bool forward) {
    const std::string& wanted = settings.text;
    if (wanted.empty() || wanted.size() > text.size()) {
        return std::string::npos;
    }
    // Case-insensitive search compares upper-cased copies, and the positions found are used on the
    // original text.
    const std::string haystack = settings.matchCase ? text : rt::upper(text);
    const std::string needle = settings.matchCase ? wanted : rt::upper(wanted);
    // A whole word needs a non-word character or the text's edge on both sides of the hit.
    auto wholeWord = [&](std::size_t at) {
        const bool before = at == 0 || !isWordCharacter(text[at - 1]);
        const std::size_t after = at + wanted.size();
        return before && (after >= text.size() || !isWordCharacter(text[after]));
    };
    if (forward) {
        for (std::size_t at = haystack.find(needle, from); at != std::string::npos;
             at = haystack.find(needle, at + 1)) {
            if (!settings.matchWholeWord || wholeWord(at)) {
                return at;
            }
        }
        return std::string::npos;
    }
    // A backward hit must end at or before from, so the search starts at from minus the length;
    // for example from 10 with a 3-character text first tries position 7.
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
    // Each paragraph takes its characters plus one position for its end mark, which appears as a
    // carriage return when it lies inside the range.
    for (const Paragraph& paragraph : story.paragraphs) {
        for (std::size_t i = 0; i < paragraph.text.size(); ++i, ++position) {
            if (position >= start && position < end) {
                const bool field = !document.formats.at(paragraph.formats[i]).mergeField.empty();
                // Characters in a merge-field format become a placeholder byte, so they keep their
                // place but never match.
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

} // namespace

Value FindObject::get(const std::string& name, const Args& args) {
    FindSettings& find = settings();
    if (name == "clearformatting") {
        return Value(true);
    }
    if (name == "execute") {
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
    if (name == "format" || name == "matchwildcards" || name == "matchsoundslike" ||
        name == "matchallwordforms") {
        return Value(false);
    }
    if (name == "replacement") {
        notSupported("Replacement");
    }
    unknown(name);
}

void FindObject::set(const std::string& name, const Args&, const Value& value) {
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
        // Turning these off is accepted; turning them on throws.
        if (value.toBool()) {
            notSupported(name);
        }
    } else {
        unknown(name);
    }
}

bool FindObject::execute(const Args& args) {
    FindSettings& find = settings();
    if (hasArg(args, 0)) {
        find.text = args[0].toText();
    }
    find.matchCase = boolArg(args, 1, find.matchCase);
    find.matchWholeWord = boolArg(args, 2, find.matchWholeWord);
    // Arguments 3 to 5 are MatchWildcards, MatchSoundsLike and MatchAllWordForms; any of them true
    // is refused.
    for (const std::size_t index : {std::size_t{3}, std::size_t{4}, std::size_t{5}}) {
        if (boolArg(args, index, false)) {
            notSupported("wildcards and word forms in a search");
        }
    }
    find.forward = boolArg(args, 6, find.forward);
    find.wrap = static_cast<int>(integerArg(args, 7, find.wrap));
    const bool replacing = hasArg(args, 9);
    const std::string replacement = textArg(args, 9);
    // Passing ReplaceWith alone makes Replace default to 1, replacing one hit.
    const long long replace = integerArg(args, 10, replacing ? 1 : 0);

    Story& story = span_.text();
    // The selection searches its whole story, a range only its own text, so positions in text are
    // offsets from limitStart.
    const std::int64_t limitStart = span_.isSelection ? 0 : span_.from();
    const std::int64_t limitEnd = span_.isSelection ? story.length() : span_.to();
    const std::string text = searchableText(story, *span_.document, limitStart, limitEnd);
    if (replace == 2) {
        return replaceAll(story, limitStart, text, replacement);
    }
    std::size_t from = 0;
    if (span_.isSelection) {
        // The selection searches on from its end going forward or back from its start, so a
        // repeated Execute moves to the next hit; these story positions index text directly
        // because limitStart is 0 here.
        from = static_cast<std::size_t>(find.forward ? span_.to() : span_.from());
    } else if (!find.forward) {
        from = text.size();
    }
    std::size_t at = findText(text, find, from, find.forward);
    // Wrap 1 retries once from the start, or from the end going backward; any other value stops at
    // the edge.
    if (at == std::string::npos && find.wrap == 1) {
        at = findText(text, find, find.forward ? 0 : text.size(), find.forward);
    }
    if (at == std::string::npos) {
        return false;
    }
    const std::int64_t hitStart = limitStart + static_cast<std::int64_t>(at);
    std::int64_t hitEnd = hitStart + static_cast<std::int64_t>(find.text.size());
    if (replace == 1) {
        // The replacement takes the format of the character now at the hit start, read after the
        // erase, and hitEnd becomes the end insert reports.
        story.erase(hitStart, hitEnd);
        const std::uint16_t format = story.formatAt(hitStart, 0);
        hitEnd = story.insert(hitStart, replacement, format);
        span_.document->changed = true;
    }
    if (span_.isSelection) {
        Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
        selection.anchor = hitStart;
        selection.active = hitEnd;
    }
    return true;
}

bool FindObject::replaceAll(Story& story, std::int64_t offset, const std::string& text,
                            const std::string& replacement) {
    FindSettings& find = settings();
    std::vector<std::size_t> hits;
    // Hits are always collected forward over the whole text, each search starting past the
    // previous hit, so overlaps are skipped: searching aa in aaaa finds 0 and 2.
    for (std::size_t at = findText(text, find, 0, true); at != std::string::npos;
         at = findText(text, find, at + find.text.size(), true)) {
        hits.push_back(at);
    }
    // Replacing from last to first keeps earlier positions valid when the replacement length
    // differs.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        const std::int64_t start = offset + static_cast<std::int64_t>(*hit);
        const std::uint16_t format = story.formatAt(start, 0);
        story.erase(start, start + static_cast<std::int64_t>(find.text.size()));
        story.insert(start, replacement, format);
    }
    if (!hits.empty()) {
        span_.document->changed = true;
    }
    return !hits.empty();
}

} // namespace rt::automation::word
