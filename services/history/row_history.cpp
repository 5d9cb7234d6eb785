/*
 * Keeps, for each thread, the row whose history was asked for, then opens the changes window,
 * which reads the row through historyRowAsked.
 */
#include "services/history/row_history.h"

#include "services/desktop/window_catalog.h"

#include <utility>

namespace services {

namespace {

thread_local HistoryRow asked;

} // namespace

void showRowHistory(HistoryRow row) {
    // Stored before the window opens, so the window finds the row when it asks.
    asked = std::move(row);
    shell::callWindow("POVIJESTPROMJENA");
}

const HistoryRow& historyRowAsked() {
    return asked;
}

} // namespace services
