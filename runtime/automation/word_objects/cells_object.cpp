/*
 * Fits the tables under a span to their contents: its one member, autofit, walks the paragraphs
 * from the one holding the span's start to the one holding its end and flags each table they sit
 * in.
 */
#include "runtime/automation/word_objects/cells_object.h"

namespace rt::automation::word {

Value CellsObject::get(const std::string& name, const Args&) {
    if (name != "autofit") {
        unknown(name);
    }
    Story& story = span_.text();
    const std::size_t first = story.locate(span_.from()).first;
    const std::size_t last = story.locate(span_.to()).first;
    bool any = false;
    for (std::size_t index = first; index <= last; ++index) {
        const auto& cell = story.paragraphs[index].cell;
        // A paragraph counts only if it is in a cell whose table index falls inside the document's
        // table list.
        if (cell && static_cast<std::size_t>(cell->table) < span_.document->tables.size()) {
            span_.document->tables[static_cast<std::size_t>(cell->table)].autoFit = true;
            any = true;
        }
    }
    // The document is marked changed only when at least one table was flagged.
    if (!any) {
        throw AutomationError("The selection is not in a table");
    }
    span_.document->changed = true;
    return Value(true);
}

} // namespace rt::automation::word
