#include "services/donor_rules/vrati.h"

#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"
#include "services/layouts/exclusive_open.h"

#include <iostream>

std::string VRATI(std::string_view statement) {
    if (!QXSELECT.isOpen()) {
        CHECKOPEN(QXSELECT);
    }
    if (!QXSELECT.sql(statement)) {
        if (rt::data::inTransaction()) {
            // The caller's write fails with this error and is told after its rollback: no box
            // while the transaction holds its rows locked.
            std::cerr << "VRATI: refused in a transaction: " << statement << '\n';
            return {};
        }
        if (rt::data::connectionFailed()) {
            // Not the statement's fault: the person is told so in plain words, the statement
            // goes to the program's error output for whoever looks into it.
            std::cerr << "VRATI: no connection to the database server for: " << statement << '\n';
            services::showConnectionFailure();
            return {};
        }
        rt::ui::message(QXSELECT.sqlText());
        return {};
    }
    QXSELECT.clear();
    QXSELECT.next();
    return std::string(rt::trim(QXSELECT->P1.view()));
}
