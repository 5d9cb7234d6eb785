/*
 * Exposes a sheet's page set-up as named properties, reading and writing the SheetPageSetup that
 * the sheet holds. Names are tried in a fixed order: paper size and orientation, then margins
 * through pageMargin, then the six header and footer texts through textOf. This lets get and set
 * share one name lookup for margins and texts. A write that passes its range check marks the
 * workbook changed.
 */
#include "runtime/automation/spreadsheet_objects/page_setup_object.h"

#include "runtime/automation/page_margins.h"

namespace rt::automation::spreadsheet {

Value PageSetupObject::get(const std::string& name, const Args&) {
    const SheetPageSetup& page = sheet_->pageSetup;
    if (name == "papersize") {
        return Value(page.paperSize);
    }
    if (name == "orientation") {
        return Value(page.orientation);
    }
    if (const double* margin = pageMargin(page, name)) {
        return Value(*margin);
    }
    if (std::string* text = textOf(name)) {
        return Value(*text);
    }
    unknown(name);
}

void PageSetupObject::set(const std::string& name, const Args&, const Value& value) {
    SheetPageSetup& page = sheet_->pageSetup;
    if (name == "papersize") {
        const long long size = value.toInteger();
        // Any whole number from 1 to 255 is accepted; it is not checked against a list of known
        // sizes.
        if (size < 1 || size > 255) {
            throw AutomationError("Unknown paper size " + std::to_string(size));
        }
        page.paperSize = static_cast<int>(size);
    } else if (name == "orientation") {
        const long long orientation = value.toInteger();
        if (orientation != 1 && orientation != 2) {
            throw AutomationError("The orientation is 1 (portrait) or 2 (landscape)");
        }
        page.orientation = static_cast<int>(orientation);
    } else if (double* margin = pageMargin(page, name)) {
        const double points = value.toNumber();
        if (points < 0 || points > 1000) {
            throw AutomationError("A margin lies between 0 and 1000 points");
        }
        *margin = points;
    } else if (std::string* text = textOf(name)) {
        *text = value.toText();
    } else {
        unknown(name);
    }
    // Reached after every branch that did not throw, so a rejected value leaves the changed flag
    // as it was.
    workbook_->changed = true;
}

// Returns a pointer into the sheet's own page set-up, valid while the sheet lives, or nullptr for
// any other name; get reads through it and set writes through it.
std::string* PageSetupObject::textOf(const std::string& name) {
    SheetPageSetup& page = sheet_->pageSetup;
    if (name == "leftheader") {
        return &page.leftHeader;
    }
    if (name == "centerheader") {
        return &page.centerHeader;
    }
    if (name == "rightheader") {
        return &page.rightHeader;
    }
    if (name == "leftfooter") {
        return &page.leftFooter;
    }
    if (name == "centerfooter") {
        return &page.centerFooter;
    }
    if (name == "rightfooter") {
        return &page.rightFooter;
    }
    return nullptr;
}

} // namespace rt::automation::spreadsheet
