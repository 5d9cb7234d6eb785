/*
 * Keeps one data-view procedure behind a mutex. registerDataView replaces it, and PRIKAZPODATAKA
 * copies it under the lock and calls the copy after releasing it. Because of that, the modal view
 * never holds the lock, and a new registration during the view does not block.
 */
#include "shell/services/data_view.h"

#include "runtime/ui/message_box.h"
#include "shell/services/window_catalog.h"

#include <mutex>

namespace shell {

namespace {

struct Registered {
    std::mutex mutex;
    DataViewProcedure procedure;
};

Registered& registered() {
    static Registered instance;
    return instance;
}

} // namespace

void registerDataView(DataViewProcedure procedure) {
    Registered& r = registered();
    const std::lock_guard lock(r.mutex);
    r.procedure = std::move(procedure);
}

} // namespace shell

void PRIKAZPODATAKA(std::string_view layout) {
    shell::DataViewProcedure procedure;
    {
        shell::Registered& r = shell::registered();
        const std::lock_guard lock(r.mutex);
        procedure = r.procedure;
    }
    // An empty function means nothing has been registered yet.
    if (procedure) {
        procedure(layout);
    } else {
        rt::ui::message(shell::windowNotAvailableText("PRIKAZPODATAKA"), "Obavijest",
                        rt::ui::Icon::Information);
    }
}
