/*
 * Reads and writes a document's paper size, orientation and margins; pageMargin resolves a margin
 * name to a field of the page set-up, and each accepted write marks the document changed.
 */
#include "runtime/automation/word_objects/page_setup_object.h"

#include "runtime/automation/page_margins.h"

namespace rt::automation::word {

Value PageSetupObject::get(const std::string& name, const Args&) {
    WordPageSetup& page = document_->page;
    if (name == "papersize") {
        return Value(page.paperSize);
    }
    if (name == "orientation") {
        return Value(page.orientation);
    }
    if (double* margin = pageMargin(page, name)) {
        return Value(*margin);
    }
    unknown(name);
}

void PageSetupObject::set(const std::string& name, const Args&, const Value& value) {
    WordPageSetup& page = document_->page;
    if (name == "papersize") {
        const long long size = value.toInteger();
        // Only paper sizes 2, 4, 6, 7 and 9 are accepted; other values throw through notSupported.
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
        const double points = value.toNumber();
        // A rejected margin throws before the margin or the changed flag is touched.
        if (points < 0 || points > 1584) {
            throw AutomationError("A margin lies between 0 and 1584 points");
        }
        *margin = points;
    } else {
        unknown(name);
    }
    // Unknown names throw in unknown, so only accepted writes reach this line.
    document_->changed = true;
}

} // namespace rt::automation::word
