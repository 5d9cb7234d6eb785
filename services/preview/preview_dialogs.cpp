// The small windows of the print preview: the page jump, the grid of thumbnails and the
// range of pages to print.

#include "runtime/core/cp1250.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/window.h"
#include "services/preview/report_preview.h"

#include <algorithm>

using rt::ui::EventKind;
using rt::ui::Window;
using rt::ui::WindowKind;

// Asks for a page with a spin box bound to `page`. Returns that page clamped to 1..totalpages,
// where a total below 1 counts as 1. Cancel, or closing the window any other way, leaves the
// answer at currentpage.
std::int32_t PREVIEW_JUMPTOPAGE(std::int32_t currentpage, std::int32_t totalpages) {
    std::int32_t page = currentpage;
    Window w("Jump to a Report Page", {0, 0, 150, 46}, WindowKind::Dialog);
    w.prompt("&Page:").setEquate("?JUMPPROMPT").at(8, 10, 30, 10);
    auto& spin = w.spin("@n5", 1, std::max(totalpages, 1), 1, "?JUMPPAGE")
                     .use(rt::ui::bind(page, "JUMPPAGE"))
                     .setTip("Select a page of the report")
                     .at(40, 8, 40, 12);
    auto& ok = w.button("OK", "?OKBUTTON").setTip("Jump to the selected page").setDefault();
    ok.at(90, 6, 50, 14);
    auto& cancel = w.button("Cancel", "?CANCELBUTTON").setTip("Cancel this selection");
    cancel.at(90, 24, 50, 14);
    std::int32_t answer = currentpage;
    while (const auto event = w.nextEvent()) {
        if (event->kind == EventKind::OpenWindow) {
            spin.setRange(1, std::max(totalpages, 1));
            w.select(spin.id());
        } else if (event->kind == EventKind::Accepted && event->control == ok.id()) {
            // Brings the spin box's value into the bound `page` before it is read.
            w.update(spin.id());
            // For example, with 12 pages a typed 15 becomes 12, and with 0 pages any value becomes
            // 1.
            answer = std::clamp(page, 1, std::max(totalpages, 1));
            w.close();
        } else if (event->kind == EventKind::Accepted && event->control == cancel.id()) {
            answer = currentpage;
            w.close();
        }
    }
    return answer;
}

// Edits both arguments in place through the bound spin boxes. However the window closes, both end
// clamped to 1..10.
void PREVIEW_SELECTDISPLAY(std::int32_t& pagesacross, std::int32_t& pagesdown) {
    Window w("Change the Report Display", {0, 0, 130, 66}, WindowKind::Dialog);
    w.group("Pages Displayed").at(6, 4, 80, 54);
    w.prompt("Across").at(12, 18, 30, 10);
    w.spin("@n2", 1, 10, 1, "?INPUT:PAGESACROSS")
        .use(rt::ui::bind(pagesacross, "INPUT:PAGESACROSS"))
        .at(46, 16, 32, 12);
    w.prompt("Down").at(12, 38, 30, 10);
    w.spin("@n2", 1, 10, 1, "?INPUT:PAGESDOWN")
        .use(rt::ui::bind(pagesdown, "INPUT:PAGESDOWN"))
        .at(46, 36, 32, 12);
    auto& ok = w.button("OK", "?OK").setDefault().at(92, 8, 32, 14);
    while (const auto event = w.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == ok.id()) {
            w.close();
        }
    }
    pagesacross = std::clamp(pagesacross, 1, 10);
    pagesdown = std::clamp(pagesdown, 1, 10);
}

namespace services {

// Edits both arguments in place through the bound entry fields. The values are left as typed:
// unclamped, and fromPage may exceed toPage.
void askPrintRange(std::int32_t& fromPage, std::int32_t& toPage) {
    Window w("Odaberi ispis od stranice do..", {0, 0, 160, 70}, WindowKind::Dialog);
    w.group("Odabir stranica  za ispis ").at(6, 4, 100, 58);
    w.prompt("Od stranice").at(12, 18, 44, 10);
    w.entry("@n5", "?R:ODSTRANICE").use(rt::ui::bind(fromPage, "R:ODSTRANICE")).at(60, 16, 40, 12);
    w.prompt("Do stranice").at(12, 38, 44, 10);
    w.entry("@n5", "?R:DOSTRANICE").use(rt::ui::bind(toPage, "R:DOSTRANICE")).at(60, 36, 40, 12);
    auto& ok = w.button("Potvrda", "?OK").setDefault().at(112, 8, 42, 14);
    while (const auto event = w.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == ok.id()) {
            w.close();
        }
    }
}

// Simulates, on the list 1..pageCount, the deletions the preview makes for a print range and
// returns the page numbers left. For example, 10 pages with range 3..6: two leading deletions
// leave [3..10], position is 5, and pages 7..10 each delete the fifth entry, leaving [3,4,5,6].
std::vector<int> pagesLeftByRange(int pageCount, std::int32_t fromPage, std::int32_t toPage) {
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        pages.push_back(page);
    }
    // As the preview deletes: the first entry until the range's first page leads, then the
    // entry after the range once for every page beyond it; deletions of entries that do
    // not exist are skipped.
    for (std::int32_t i = 1; i < fromPage && !pages.empty(); ++i) {
        // With fromPage at 1 or below nothing is removed here, and an emptied list ends the loop
        // early.
        pages.erase(pages.begin());
    }
    // This is the place of the first page past the range once the leading pages are gone. It is
    // computed in long long so that extreme int32 arguments cannot overflow. When toPage is two or
    // more below fromPage it falls under 1, and no further deletion happens.
    const long long position = static_cast<long long>(toPage) - fromPage + 2;
    for (long long page = static_cast<long long>(toPage) + 1; page <= pageCount; ++page) {
        if (position >= 1 && position <= static_cast<long long>(pages.size())) {
            pages.erase(pages.begin() + (position - 1));
        }
    }
    return pages;
}

} // namespace services
