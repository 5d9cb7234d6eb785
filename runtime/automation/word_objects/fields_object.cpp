/*
 * Adds mail-merge fields to a document: Add replaces a range of that same document with the field
 * name between marker characters, in a character format carrying the name, and moves a selection
 * that began at the range over the new text.
 */
#include "runtime/automation/word_objects/fields_object.h"

#include "runtime/automation/word_objects/range_object.h"
#include "runtime/core/text.h"

namespace rt::automation::word {

Value FieldsObject::get(const std::string& name, const Args& args) {
    if (name != "add") {
        unknown(name);
    }
    // Add(Range, Type, Text, PreserveFormatting)
    requireArg(args, 0, name);
    auto range = std::dynamic_pointer_cast<RangeObject>(args[0].toObject());
    // A non-range object, or a range of another document, is refused.
    if (range == nullptr || range->span().document != document_) {
        throw AutomationError("A field is added at a range of the document");
    }
    const long long type = integerArg(args, 1, -1);
    if (type != mergeFieldType) {
        notSupported("fields of type " + std::to_string(type));
    }
    const std::string fieldName(rt::trim(textArg(args, 2)));
    // A name that is empty after trimming or holds a space or a double quote is refused.
    if (fieldName.empty() || fieldName.find_first_of(" \"") != std::string::npos) {
        throw AutomationError("\"" + fieldName + "\" is no mail-merge field name");
    }
    const Span& span = range->span();
    Story& story = span.text();
    // The field takes the format of the range's first character, with the field name added.
    CharFormat format = document_->formats.at(story.formatAt(span.start, 0));
    format.mergeField = fieldName;
    story.erase(span.start, span.end);
    const std::int64_t end =
        story.insert(span.start, "\xAB" + fieldName + "\xBB", document_->intern(format));
    Selection& selection = document_->selections[static_cast<int>(span.story)];
    // Only a selection starting where the range starts is moved, so it then spans the whole field
    // up to the end insert returns.
    if (selection.start() == span.start) {
        selection.anchor = span.start;
        selection.active = end;
    }
    document_->changed = true;
    return Value(true);
}

} // namespace rt::automation::word
