/*
 * Reads and writes the active document's view type and the story being edited, calling
 * requireDocument each time, so both throw when no document is open. Seek view reads as 9 for the
 * header, 10 for the footer and 0 for the main text. When written, it accepts 1 or 9 for the
 * header, 4 or 10 for the footer and 0 for the main text.
 */
#include "runtime/automation/word_objects/view_object.h"

namespace rt::automation::word {

Value ViewObject::get(const std::string& name, const Args&) {
    const DocumentPtr document = state_->requireDocument();
    if (name == "type") {
        return Value(document->viewType);
    }
    if (name == "seekview") {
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

void ViewObject::set(const std::string& name, const Args&, const Value& value) {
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
    if (view == 1 || view == 9) {
        story = StoryKind::header;
    } else if (view == 4 || view == 10) {
        story = StoryKind::footer;
    } else if (view != 0) {
        notSupported("seek view " + std::to_string(view));
    }
    // Seeking the story that is already current leaves its selection untouched. Returning to the
    // main text keeps that story's earlier selection.
    if (story == document->current) {
        return;
    }
    document->current = story;
    if (story != StoryKind::main) {
        // Entering a header or footer puts the insertion point at its start.
        Selection& selection = document->selection();
        selection.anchor = selection.active = 0;
        selection.format = document->story(story).formatAt(0, 0);
    }
}

} // namespace rt::automation::word
