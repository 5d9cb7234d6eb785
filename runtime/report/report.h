#pragma once

// The report engine. A program drives a report band by band, as the report's own code
// would: it opens the report, sets texts, places, sizes and fonts of controls, prints a
// band, changes them, prints the next, and closes the report. The engine places each
// detail band on the next free line of the page, begins a new page when a band does not
// fit (with the page footer and header), keeps the totals and the group breaks, and draws
// every page into a picture with a display list beside it.
//
//     Report r(layout);
//     r.open();
//     for (each row) { r.setGroupKey("town", row.town); r.setText("name", row.name);
//                      r.print("detail"); }
//     r.endGroups();
//     r.print("totals");
//     r.close();
//     printPages(r.pages(), currentPrinter());
//
// A report belongs to the thread that drives it. Rendering needs a QGuiApplication (for
// fonts); it may run on any thread.

#include "runtime/core/decimal.h"
#include "runtime/report/layout.h"
#include "runtime/report/page.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::report {

struct RenderOptions {
    int dotsPerInch = 0; // 0: the resolution of the current printer
};

class Report {
public:
    explicit Report(Layout layout, RenderOptions options = {});
    ~Report();
    Report(Report&&) noexcept;
    Report& operator=(Report&&) noexcept;

    // The structure, to change between bands. The paper, the unit and the detail area are
    // fixed when the first band prints; everything else counts from the next band on.
    Layout& layout() noexcept;
    const Layout& layout() const noexcept;

    // A band or control by name; std::invalid_argument when the report has none.
    Band& band(std::string_view name);
    Control& control(std::string_view name);

    // The text of a control (Windows-1250).
    void setText(std::string_view control, std::string text);

    // Starts a run: no pages, totals at 0, no group printed. Throws std::logic_error when
    // the report is open already or no QGuiApplication exists.
    void open();

    // Prints a band:
    // - a detail band goes on the next free line of the page (a new page first when it does
    //   not fit and something printed on this page already), or, when absolute, at its
    //   offset from the detail area's corner; before a detail band that belongs to no group,
    //   changed group keys print the group footers and headers; the band's prints count in
    //   the totals whose source it holds; after a group's footer its group totals restart;
    // - a page header or footer band prints at its place on the page.
    // Throws std::logic_error when the report is not open.
    void print(std::string_view band);

    // The key of a group for the next detail band (see Group).
    void setGroupKey(std::string_view group, std::string key);

    // Ends the page: the page footer prints and the next band begins a new page. A page on
    // which nothing printed yet is begun first, so this gives an empty page then.
    void endPage();

    // Prints the footers of the groups now (the innermost first), as at the end of the
    // run, so that a band that sums up the whole report can follow them. The group keys are
    // forgotten: bands printed afterwards break no group until a key is set again.
    void endGroups();

    // Ends the run: the footers of the groups print (when a detail printed), and the last
    // page ends when one was begun. The pages stay until taken.
    void close();

    bool isOpen() const noexcept;

    // The number of the page being printed, or of the next page when none is begun.
    int pageNumber() const noexcept;

    // The resolution the pages are drawn at (fixed by open()).
    int dotsPerInch() const noexcept;

    // The present value of a total control.
    Decimal total(std::string_view control) const;

    // The pages ended so far, in order.
    const std::vector<Page>& pages() const noexcept;
    std::vector<Page> takePages();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace rt::report
