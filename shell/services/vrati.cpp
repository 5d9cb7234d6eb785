/*
 * Runs the statement through QXSELECT, opening it first when closed, and returns the trimmed P1 of
 * the row read; a failed statement shows QXSELECT's SQL text and returns empty.
 */
#include "shell/services/vrati.h"

#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "shell/services/check_open.h"
#include "shell/services/datamodel_tables.h"

std::string VRATI(std::string_view statement) {
    if (!QXSELECT.isOpen()) {
        CHECKOPEN(QXSELECT);
    }
    if (!QXSELECT.sql(statement)) {
        rt::ui::message(QXSELECT.sqlText());
        return {};
    }
    QXSELECT.clear();
    QXSELECT.next();
    return std::string(rt::trim(QXSELECT->P1.view()));
}
