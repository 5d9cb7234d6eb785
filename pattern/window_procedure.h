#pragma once

// What every list and form procedure does around its window, shared by the browse and the
// form engine:
//
//   takeRequest();             // LOCALREQUEST from rt::GLOBALREQUEST, LOCALRESPONSE cancelled
//   openTables(...);           // the window's tables, open for as long as it runs
//   window_ = ...; openWindow(config.enterByTab);
//   runLoop(before, handle);   // until the window closes
//   finishProcedure();         // window closed, tables released, rt::GLOBALRESPONSE set

#include "pattern/browse_config.h"
#include "pattern/requests.h"
#include "pattern/window_tables.h"
#include "runtime/ui/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ENTERBYTABCLASS;

namespace pattern {

class WindowProcedure {
public:
    WindowProcedure(const WindowProcedure&) = delete;
    WindowProcedure& operator=(const WindowProcedure&) = delete;

    rt::ui::Window& window() { return *window_; }

protected:
    WindowProcedure();
    ~WindowProcedure();

    // Takes the request and clears the global request and response for the next call.
    void takeRequest();
    void openTables(rt::data::TableBase& table, std::optional<std::uint8_t> create,
                    const std::vector<WindowTable>& others);
    // Opens the window built in window_, with the Enter-as-Tab keyboard when asked.
    void openWindow(bool enterByTab);
    // Every event of the window until it closes: first to `before` (true: dropped), then to
    // the Enter-as-Tab keyboard, then to `handle`.
    void runLoop(const std::function<bool(const rt::ui::Event&)>& before,
                 const std::function<void(const rt::ui::Event&)>& handle);
    // Closes the window, releases the tables (the last opened first) and answers.
    void finishProcedure();

    TableUses uses_;
    std::unique_ptr<rt::ui::Window> window_;
    std::unique_ptr<ENTERBYTABCLASS> enterByTab_;
    int localRequest_ = 0;                 // LOCALREQUEST
    int localResponse_ = requestCancelled; // LOCALRESPONSE
};

} // namespace pattern
