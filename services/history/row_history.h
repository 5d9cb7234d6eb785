#pragma once

// "Povijest promjena" of one row of the register, as the windows that show the row call it:
// the donor form and the donor cards for the donor, a donation's row for the donation. The
// window is registered by name ("POVIJESTPROMJENA"); the row it shows is handed over here.

#include "runtime/ui/keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// The key that opens the history of the row in view, beside its button.
inline constexpr int historyKey = rt::ui::key::f1 + 8; // F9
inline constexpr std::string_view historyButtonText = "Povijest promjena";

struct HistoryRow {
    std::string table; // as the server names it: "davatelji"
    std::int32_t key = 0;
    std::string what; // what the window's title names: "davatelj 1234 Horvat Ivan"
};

// Runs "Povijest promjena" of `row` on the calling thread and waits until it is closed.
void showRowHistory(HistoryRow row);

// The row the window shows: the one last handed to showRowHistory on the calling thread.
const HistoryRow& historyRowAsked();

} // namespace services
