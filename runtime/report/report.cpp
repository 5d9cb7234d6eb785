/*
 * Drives a report run through a private State: open() resets it, and print() sends page header and
 * footer bands straight to the page and detail bands through group breaks into printDetail.
 * printDetail places each band in the flow of the detail area, counts it in the totals and ends
 * pages that overflow. Each PageRenderer lives from beginPage to endPage, which appends its
 * finished Page to the list. The page geometry and detail area are fixed by the first band printed
 * in a run and kept until the next open(). close() prints the pending group footers and ends the
 * last page.
 */
#include "runtime/report/report.h"

#include "runtime/core/text.h"
#include "runtime/report/page_renderer.h"
#include "runtime/report/printer.h"
#include "runtime/report/totals.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace rt::report {

namespace {

// Returns the first item whose name matches, or null; items with a duplicate name are never found.
template <typename Item>
Item* findNamed(std::vector<Item>& items, std::string_view name) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const Item& item) { return item.name == name; });
    return found == items.end() ? nullptr : &*found;
}

// Only builds the exception, so callers throw it themselves with throw unknown(...).
std::invalid_argument unknown(std::string_view what, std::string_view name) {
    return std::invalid_argument("The report has no " + std::string(what) + " \"" +
                                 std::string(name) + "\"");
}

} // namespace

struct Report::State {
    Layout layout;
    RenderOptions options;

    bool open = false;
    int dotsPerInch = 0;
    std::optional<PageGeometry> geometry; // fixed by the first band of a run
    Rect detailArea;                      // with its edges filled in

    std::unique_ptr<PageRenderer> page;
    // Counts the pages begun in this run; it numbers each new page and gives the next page's
    // number while none is open.
    int pagesBegun = 0;
    int flowY = 0;             // the next free line, from the detail area's top
    bool detailOnPage = false; // a detail band printed on the page being printed
    std::vector<Page> pages;

    Totals totals;

    struct GroupKeys {
        std::optional<std::string> next;    // set by the program for the next detail
        std::optional<std::string> printed; // of the group being printed
    };
    // Only setGroupKey creates entries; breakGroups indexes the map only for groups that keyed()
    // found, so its operator[] adds nothing.
    std::map<std::string, GroupKeys, std::less<>> keys;
    bool groupsStarted = false;

    // Dereferences geometry, so it is only used after fixGeometry() has run.
    DeviceScale scale() const { return {geometry->unit, dotsPerInch}; }

    void requireOpen() const {
        if (!open) {
            throw std::logic_error("The report is not open");
        }
    }

    Band& bandNamed(std::string_view name) {
        Band* band = findNamed(layout.bands, name);
        if (band == nullptr) {
            throw unknown("band", name);
        }
        return *band;
    }

    // Runs once per run. The paper comes from the layout or else the current printer, and is
    // converted from millimetres at dotsPerInch: 210 mm at 300 dpi gives lround(210 / 25.4 * 300)
    // = 2480 dots.
    void fixGeometry() {
        if (geometry) {
            return;
        }
        PageGeometry fixed;
        fixed.paper = layout.paper ? *layout.paper : printerPaper(currentPrinter());
        fixed.unit = layout.unit;
        fixed.dotsPerInch = dotsPerInch;
        fixed.sizeMm = paperSizeMm(fixed.paper);
        fixed.widthDots = static_cast<int>(std::lround(fixed.sizeMm.width / 25.4 * dotsPerInch));
        fixed.heightDots = static_cast<int>(std::lround(fixed.sizeMm.height / 25.4 * dotsPerInch));
        geometry = fixed;

        detailArea = layout.detailArea;
        // A width or height of 0 or less stretches the detail area to the paper's edge in layout
        // units, less its offset, floored to whole units.
        if (detailArea.width <= 0) {
            detailArea.width = static_cast<int>(
                std::floor(fromMillimetres(fixed.sizeMm.width, fixed.unit)) - detailArea.x);
        }
        if (detailArea.height <= 0) {
            detailArea.height = static_cast<int>(
                std::floor(fromMillimetres(fixed.sizeMm.height, fixed.unit)) - detailArea.y);
        }
    }

    int pageNumber() const { return page ? page->number() : pagesBegun + 1; }

    // Page numbers and totals are worked out when the band draws, so they show the state at that
    // moment; any other content shows the control's text.
    std::string shown(const Control& control) const {
        switch (control.content) {
        case Content::PageNumber:
            return numberText(pageNumber());
        case Content::Total:
            return Totals::format(control.total, totals.value(control.name));
        case Content::Text:
            break;
        }
        return std::string(shownText(control.text));
    }

    const Font& fontOf(const Control& control) const {
        return control.font ? *control.font : layout.font;
    }

    // A positive band height wins; otherwise the height is the lowest bottom of the visible
    // controls, measured with their current texts. Negative control heights count as 0, and a band
    // with no visible control is 0 high.
    int bandHeight(const Band& band) const {
        if (band.rect.height > 0) {
            return band.rect.height;
        }
        int bottom = 0;
        for (const Control& control : band.controls) {
            if (!control.hidden) {
                const Rect rect = controlRect(control, fontOf(control), shown(control), scale());
                bottom = std::max(bottom, rect.y + std::max(rect.height, 0));
            }
        }
        return bottom;
    }

    // Control rectangles are relative to the band; the origin moves them onto the page. Hidden
    // controls are skipped.
    void drawBand(const Band& band, int originX, int originY) {
        for (const Control& control : band.controls) {
            if (control.hidden) {
                continue;
            }
            const std::string text = shown(control);
            Rect rect = controlRect(control, fontOf(control), text, scale());
            rect.x += originX;
            rect.y += originY;
            page->draw(control, rect, fontOf(control), text, band.name);
        }
    }

    // Page totals restart before any header draws, so a total in a page header starts from 0 on
    // each page.
    void beginPage() {
        fixGeometry();
        page = std::make_unique<PageRenderer>(++pagesBegun, *geometry, layout.background);
        flowY = 0;
        detailOnPage = false;
        totals.restart(layout, TotalReset::Page);
        for (const Band& band : layout.bands) {
            if (band.kind == BandKind::PageHeader) {
                drawBand(band, band.rect.x, band.rect.y);
            }
        }
    }

    void ensurePage() {
        if (!page) {
            beginPage();
        }
    }

    // Footers draw last, so their page numbers and totals show the whole page; dropping the
    // renderer makes the next band begin a new page.
    void endPage() {
        ensurePage();
        for (const Band& band : layout.bands) {
            if (band.kind == BandKind::PageFooter) {
                drawBand(band, band.rect.x, band.rect.y);
            }
        }
        pages.push_back(page->finish());
        page.reset();
    }

    const Group* groupWithFooter(std::string_view bandName) const {
        const auto found =
            std::find_if(layout.groups.begin(), layout.groups.end(), [&](const Group& g) {
                // An empty band name matches no group, so a footer band never matches a group that
                // has no footer.
                return !bandName.empty() && g.footerBand == bandName;
            });
        return found == layout.groups.end() ? nullptr : &*found;
    }

    // A band named as a group's header or footer skips breakGroups when the program prints it.
    bool isGroupBand(std::string_view bandName) const {
        return std::any_of(layout.groups.begin(), layout.groups.end(), [&](const Group& g) {
            return g.headerBand == bandName || g.footerBand == bandName;
        });
    }

    bool keyed(const Group& group) const {
        const auto found = keys.find(group.name);
        return found != keys.end() && found->second.next.has_value();
    }

    void printGroupBand(const std::string& bandName) {
        if (!bandName.empty()) {
            printDetail(bandNamed(bandName));
        }
    }

    // Before a detail row: the footers of the groups whose key changed (the innermost
    // first) and of the groups inside them, then their headers (the outermost first).
    void breakGroups() {
        const auto& groups = layout.groups;
        // Finds the outermost group whose key differs from the printed one; before the first break
        // every keyed group counts as changed. With groups town then street, a new street in the
        // same town gives changed = 1, so only street's footer and header print.
        std::size_t changed = groups.size();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (keyed(groups[i]) &&
                (!groupsStarted || keys[groups[i].name].next != keys[groups[i].name].printed)) {
                changed = i;
                break;
            }
        }
        if (changed == groups.size()) {
            return;
        }
        if (groupsStarted) {
            // Counts down from the last group to changed, so inner footers print before outer
            // ones.
            for (std::size_t i = groups.size(); i-- > changed;) {
                if (keyed(groups[i])) {
                    printGroupBand(groups[i].footerBand);
                }
            }
        }
        groupsStarted = true;
        for (std::size_t i = changed; i < groups.size(); ++i) {
            if (keyed(groups[i])) {
                auto& groupKeys = keys[groups[i].name];
                // The key is recorded as printed before the header prints.
                groupKeys.printed = groupKeys.next;
                printGroupBand(groups[i].headerBand);
            }
        }
    }

    // Footers print only once a break has started the groups; the keys are then dropped, so later
    // bands break nothing until setGroupKey is called again.
    void closeGroups() {
        if (groupsStarted) {
            for (std::size_t i = layout.groups.size(); i-- > 0;) {
                if (keyed(layout.groups[i])) {
                    printGroupBand(layout.groups[i].footerBand);
                }
            }
        }
        groupsStarted = false;
        keys.clear();
    }

    void printDetail(const Band& band) {
        fixGeometry();
        // Only a page that already holds a detail band is ended, so a band at the top of a new
        // page leaves no empty page.
        if (band.pageBreakBefore && page && detailOnPage) {
            endPage();
        }
        // An absolute band is placed from the detail area's corner and does not move flowY.
        if (band.absolute) {
            ensurePage();
            totals.add(layout, band);
            drawBand(band, detailArea.x + band.rect.x, detailArea.y + band.rect.y);
        } else {
            // The advance includes the band's own top offset: rect.y 5 and a height of 20 move
            // flowY by 25.
            const int advance = band.rect.y + bandHeight(band);
            // With flowY at 0 the band prints even when taller than the detail area, so an
            // oversized band cannot begin page after page.
            if (page && flowY > 0 && flowY + advance > detailArea.height) {
                endPage();
            }
            ensurePage();
            // Totals are added before drawing, so a total inside this band already counts it.
            totals.add(layout, band);
            drawBand(band, detailArea.x + band.rect.x, detailArea.y + flowY + band.rect.y);
            flowY += advance;
        }
        detailOnPage = true;
        // After a group's footer prints, that group's totals restart for the next group.
        if (const Group* group = groupWithFooter(band.name)) {
            totals.restart(layout, TotalReset::Group, group->name);
        }
        if (band.pageBreakAfter) {
            endPage();
        }
    }

    void print(const Band& band) {
        switch (band.kind) {
        // Printed directly, page header and footer bands draw at their fixed place on the current
        // page, outside the flow and the totals.
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            ensurePage();
            drawBand(band, band.rect.x, band.rect.y);
            return;
        case BandKind::Detail:
            break;
        }
        if (!band.absolute && !isGroupBand(band.name)) {
            breakGroups();
        }
        printDetail(band);
    }
};

Report::Report(Layout layout, RenderOptions options) : state_(std::make_unique<State>()) {
    state_->layout = std::move(layout);
    state_->options = options;
}

Report::~Report() = default;
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;

Layout& Report::layout() noexcept {
    return state_->layout;
}

const Layout& Report::layout() const noexcept {
    return state_->layout;
}

Band& Report::band(std::string_view name) {
    return state_->bandNamed(name);
}

Control& Report::control(std::string_view name) {
    for (Band& band : state_->layout.bands) {
        if (Control* control = findNamed(band.controls, name)) {
            return *control;
        }
    }
    throw unknown("control", name);
}

void Report::setText(std::string_view name, std::string text) {
    control(name).text = std::move(text);
}

void Report::open() {
    if (state_->open) {
        throw std::logic_error("The report is open already");
    }
    if (QGuiApplication::instance() == nullptr) {
        throw std::logic_error("The report engine needs a QGuiApplication");
    }
    State& s = *state_;
    // The resolution is chosen now: the option, or the current printer's when the option is 0.
    s.dotsPerInch =
        s.options.dotsPerInch > 0 ? s.options.dotsPerInch : printerResolution(currentPrinter());
    // Clearing the geometry makes the first band of the new run fix the paper and detail area
    // again from the layout as it stands then.
    s.geometry.reset();
    s.page.reset();
    s.pagesBegun = 0;
    s.flowY = 0;
    s.detailOnPage = false;
    s.pages.clear();
    s.totals.reset(s.layout);
    s.keys.clear();
    s.groupsStarted = false;
    s.open = true;
}

void Report::print(std::string_view name) {
    state_->requireOpen();
    state_->print(state_->bandNamed(name));
}

void Report::setGroupKey(std::string_view group, std::string key) {
    const auto& groups = state_->layout.groups;
    const bool known =
        std::any_of(groups.begin(), groups.end(), [&](const Group& g) { return g.name == group; });
    if (!known) {
        throw unknown("group", group);
    }
    state_->keys[std::string(group)].next = std::move(key);
}

void Report::endPage() {
    state_->requireOpen();
    state_->endPage();
}

void Report::endGroups() {
    state_->requireOpen();
    state_->closeGroups();
}

void Report::close() {
    State& s = *state_;
    if (!s.open) {
        return;
    }
    // Group footers print before the last page ends, so they land on it.
    s.closeGroups();
    if (s.page) {
        s.endPage();
    }
    s.open = false;
}

bool Report::isOpen() const noexcept {
    return state_->open;
}

int Report::pageNumber() const noexcept {
    return state_->pageNumber();
}

int Report::dotsPerInch() const noexcept {
    return state_->dotsPerInch;
}

Decimal Report::total(std::string_view control) const {
    return state_->totals.value(control);
}

const std::vector<Page>& Report::pages() const noexcept {
    return state_->pages;
}

std::vector<Page> Report::takePages() {
    // Moves the pages out and leaves the list empty.
    return std::exchange(state_->pages, {});
}

} // namespace rt::report
