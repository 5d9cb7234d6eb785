/*
 * Answers property reads and writes on a Range by name, acting on the fixed start and end in its
 * own Span rather than on the document's selection. Reading select copies those bounds into the
 * selection of the range's story. Font, paragraphformat and find each return a new object built
 * over a copy of the span. Delete and setting text edit the story directly and mark the document
 * changed.
 */
#include "runtime/automation/word_objects/range_object.h"

#include "runtime/automation/word_objects/find_object.h"
#include "runtime/automation/word_objects/font_object.h"
#include "runtime/automation/word_objects/paragraph_format_object.h"

namespace rt::automation::word {

Value RangeObject::get(const std::string& name, const Args&) {
    if (name == "text") {
        return Value(span_.text().text(span_.start, span_.end));
    }
    if (name == "start") {
        return Value(static_cast<long long>(span_.start));
    }
    if (name == "end") {
        return Value(static_cast<long long>(span_.end));
    }
    // The current story is switched to the range's story before the selection is taken, so the
    // bounds are written to that story's selection.
    if (name == "select") {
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
        // Unlike the selection's find, a range's find gets no shared find settings, only null.
        return Value(DispatchPtr(std::make_shared<FindObject>(span_, nullptr)));
    }
    if (name == "delete") {
        // After the erase the range collapses to its start, so later reads of text or end stay
        // inside the shortened story.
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

void RangeObject::set(const std::string& name, const Args&, const Value& value) {
    if (name == "text") {
        Story& story = span_.text();
        // The format at the range's start is read before the erase so the inserted text keeps it;
        // insert's result becomes the range's new end.
        const std::uint16_t format = story.formatAt(span_.start, 0);
        story.erase(span_.start, span_.end);
        span_.end = story.insert(span_.start, value.toText(), format);
        span_.document->changed = true;
    } else {
        unknown(name);
    }
}

} // namespace rt::automation::word
