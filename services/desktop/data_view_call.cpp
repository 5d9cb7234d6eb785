#include "services/desktop/data_view_call.h"

#include "runtime/ui/message_box.h"
#include "services/desktop/window_catalog.h"

#include <mutex>
#include <utility>

namespace shell {

namespace {

std::mutex procedureMutex;

DataViewProcedure& registered() {
    static DataViewProcedure procedure;
    return procedure;
}

} // namespace

void registerDataView(DataViewProcedure procedure) {
    const std::lock_guard lock(procedureMutex);
    registered() = std::move(procedure);
}

void callDataView(std::string_view key, std::int32_t metoda, ListFill fill) {
    DataViewProcedure procedure;
    {
        const std::lock_guard lock(procedureMutex);
        procedure = registered();
    }
    if (!procedure) {
        rt::ui::message(windowNotAvailableText("PRIKAZPODATAKA"));
        return;
    }
    procedure(key, metoda, std::move(fill));
}

} // namespace shell
