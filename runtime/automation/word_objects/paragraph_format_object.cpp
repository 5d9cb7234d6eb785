/*
 * Reads and sets the alignment of the paragraphs a span covers.
 */
#include "runtime/automation/word_objects/paragraph_format_object.h"

namespace rt::automation::word {

Value ParagraphFormatObject::get(const std::string& name, const Args&) {
    if (name != "alignment") {
        unknown(name);
    }
    // The read reports only the paragraph holding the span's start.
    const auto [index, offset] = span_.text().locate(span_.from());
    return Value(span_.text().paragraphs[index].alignment);
}

void ParagraphFormatObject::set(const std::string& name, const Args&, const Value& value) {
    if (name != "alignment") {
        unknown(name);
    }
    const long long alignment = value.toInteger();
    // Values outside 0 to 9 throw before any paragraph changes.
    if (alignment < 0 || alignment > 9) {
        throw AutomationError("Unknown paragraph alignment " + std::to_string(alignment));
    }
    // The word processor's distributed and justified variants (4 to 9) read as justified.
    const int stored = alignment > 3 ? 3 : static_cast<int>(alignment);
    Story& story = span_.text();
    const std::size_t first = story.locate(span_.from()).first;
    const std::size_t last = story.locate(span_.to()).first;
    // Every paragraph from the one holding the start to the one holding the end is set, both
    // included; setting 5, for example, stores 3 in each.
    for (std::size_t index = first; index <= last; ++index) {
        story.paragraphs[index].alignment = stored;
    }
    span_.document->changed = true;
}

} // namespace rt::automation::word
