// The pages in the preview window: the grid of thumbnails or the zoomed page, paging and
// zoom.

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/picture_store.h"
#include "runtime/ui/popup_menu.h"
#include "services/preview/preview_window.h"

#include <algorithm>
#include <cmath>

namespace services::preview {

using rt::ui::ControlKind;
namespace key = rt::ui::key;

// The bar is placed first, then either the grid or the zoomed page is built from the current
// state; paging, zoom and spin commands all end here.
void Preview::refresh() {
    placeBar();
    if (zoom_ == Zoom::None) {
        showThumbnails();
    } else {
        showZoomed();
    }
    redisplayZoomAndSpins();
}

void Preview::showThumbnails() {
    Window& w = *window_;
    // Leaving the zoomed view removes its image control, so only the grid shows.
    if (ZOOMPRESENT) {
        w.destroy(zoomedPage);
        ZOOMPRESENT = false;
    }
    // Controls are remade only when the grid's size differs from what was built; destroyThumbnails
    // and showZoomed set the displayed sizes to 0, which forces a rebuild on the next grid view.
    if (DISPLAYEDPAGESACROSS != PAGESACROSS || DISPLAYEDPAGESDOWN != PAGESDOWN) {
        destroyThumbnails();
        makeThumbnails();
    }
    placeThumbnails();
    fillThumbnails();
    w.setStatus(3, cp(infoOf(Zoom::None).status));
}

void Preview::destroyThumbnails() {
    Window& w = *window_;
    // k counts from 1, and position k owns the control k-1 past each base, one frame and one
    // image.
    for (int k = 1; k <= THUMBNAILSPRESENT; ++k) {
        w.destroy(firstFrame + k - 1);
        w.destroy(firstThumbnail + k - 1);
    }
    THUMBNAILSPRESENT = 0;
    DISPLAYEDPAGESACROSS = DISPLAYEDPAGESDOWN = 0;
}

void Preview::makeThumbnails() {
    Window& w = *window_;
    // A grid larger than mostThumbnails is cut to it, because 100 control numbers are reserved
    // past firstFrame and past firstThumbnail.
    const int count = std::min(PAGESACROSS * PAGESDOWN, mostThumbnails);
    for (int k = 1; k <= count; ++k) {
        w.add(ControlKind::Box, {}, 0, firstFrame + k - 1)
            .setFontColor(rt::ui::colors::black)
            .setBackground(rt::ui::colors::white);
        // A left click on a thumbnail arrives as an alert key, which clickOn turns into a zoom on
        // that page.
        w.add(ControlKind::Image, {}, 0, firstThumbnail + k - 1).alert(key::mouseLeft);
    }
    THUMBNAILSPRESENT = count;
    DISPLAYEDPAGESACROSS = PAGESACROSS;
    DISPLAYEDPAGESDOWN = PAGESDOWN;
}

void Preview::placeThumbnails() {
    Window& w = *window_;
    // Each cell is followed by a 3-unit gap except the last: with 4 across, 11 units go to gaps.
    const int totalXSeparation = PAGESACROSS * 3 - 1;
    const int totalYSeparation = PAGESDOWN * 3 - 1;
    // Example: a window 400 wide with 4 across gives (400-11)/4 = 97 units; max keeps every cell
    // at least 1 unit.
    THUMBNAILWIDTH = std::max((width() - totalXSeparation) / PAGESACROSS, 1);
    THUMBNAILHEIGHT = std::max((height() - barHeight - totalYSeparation) / PAGESDOWN, 1);
    const double thumbnailAspectRatio = static_cast<double>(THUMBNAILHEIGHT) / THUMBNAILWIDTH;
    // The cell shrinks in one direction to keep the page's shape: a page ratio of 1.3 in a 97 x 60
    // cell (ratio 0.62) narrows the width to 60/1.3 = 46.
    if (IMAGEASPECTRATIO > thumbnailAspectRatio) {
        THUMBNAILWIDTH = std::max(static_cast<int>(THUMBNAILHEIGHT / IMAGEASPECTRATIO), 1);
    } else {
        THUMBNAILHEIGHT = std::max(static_cast<int>(THUMBNAILWIDTH * IMAGEASPECTRATIO), 1);
    }
    int k = 0;
    int y = 1;
    for (int row = 0; row < PAGESDOWN; ++row) {
        int x = 1;
        // Placement stops at THUMBNAILSPRESENT, so a cut grid leaves its last cells empty;
        // positions start at 1 and step by size plus the 3-unit gap.
        for (int column = 0; column < PAGESACROSS && k < THUMBNAILSPRESENT; ++column, ++k) {
            w.control(firstFrame + k).at(x, y, THUMBNAILWIDTH, THUMBNAILHEIGHT);
            w.control(firstThumbnail + k).at(x, y, THUMBNAILWIDTH, THUMBNAILHEIGHT);
            x += THUMBNAILWIDTH + 3;
        }
        y += THUMBNAILHEIGHT + 3;
    }
}

void Preview::fillThumbnails() {
    Window& w = *window_;
    for (int k = 1; k <= THUMBNAILSPRESENT; ++k) {
        // Position k shows page CURRENTPAGE+k-1 (from 1); cells past the last page are hidden, not
        // destroyed, so the grid keeps its controls.
        const int page = CURRENTPAGE + k - 1;
        auto& frame = w.control(firstFrame + k - 1);
        auto& image = w.control(firstThumbnail + k - 1);
        if (page > IMAGECOUNT) {
            frame.hide();
            image.hide();
        } else {
            image.setImage(
                pictures_.name(static_cast<std::size_t>(page - 1), thumbnailDotsPerInch));
            image.setProperty("PageNumber", number(page));
            frame.unhide();
            image.unhide();
        }
    }
    // With a single page the paging controls are left untouched.
    if (IMAGECOUNT > 1) {
        // Next stays enabled while a page lies past this grid: page 1 of 10 with 4 thumbnails
        // gives 10 >= 5.
        setPagingEnabled(CURRENTPAGE > 1, IMAGECOUNT >= CURRENTPAGE + THUMBNAILSPRESENT);
    }
    const int last = std::min(CURRENTPAGE + THUMBNAILSPRESENT - 1, IMAGECOUNT);
    // The status text is chosen for one cell, for a grid starting on the last page, or for a span
    // ending at last.
    if (THUMBNAILSPRESENT == 1) {
        w.setStatus(2, "Stranica " + number(CURRENTPAGE) + " do " + number(IMAGECOUNT));
    } else if (CURRENTPAGE == IMAGECOUNT) {
        w.setStatus(2, "Stranice " + number(CURRENTPAGE) + " od " + number(IMAGECOUNT));
    } else {
        w.setStatus(2, "Stranica " + number(CURRENTPAGE) + "-" + number(last) + " do " +
                           number(IMAGECOUNT));
    }
}

void Preview::setPagingEnabled(bool previousOn, bool nextOn) {
    window_->control(PREVIOUS).enable(previousOn);
    window_->control(NEXT).enable(nextOn);
}

int Preview::zoomedDotsPerInch() const {
    // The page painted near the size shown (in steps of 24 dots per inch, so that a few
    // sizes serve every window width).
    const double wanted = 96.0 * ZOOMMODIFIER;
    // Example: a zoom of 1.5 wants 144, which is 6 steps and stays 144; 0.62 wants 59.5, which
    // rounds to 2 steps, 48; results stay within 24 to 288.
    return std::clamp(static_cast<int>(std::lround(wanted / 24.0)) * 24, 24, 288);
}

void Preview::showZoomed() {
    Window& w = *window_;
    if (THUMBNAILSPRESENT > 0) {
        destroyThumbnails();
    }
    if (!ZOOMPRESENT) {
        // The zoomed image is made once and reused across page changes; it scrolls vertically, and
        // a left click on it returns to the grid.
        w.add(ControlKind::Image, {}, 0, zoomedPage)
            .setBackground(rt::ui::colors::white)
            .setProperty(std::string(rt::ui::picturePropertyVScroll), "1")
            .alert(key::mouseLeft)
            .unhide();
        ZOOMPRESENT = true;
    }
    auto& page = w.control(zoomedPage);
    page.at(0, 0, width(), areaHeight());

    const ZoomInfo& info = infoOf(zoom_);
    // Page width divides the window's width by the page's natural width: a window 600 wide and a
    // page 400 wide give 1.5.
    ZOOMMODIFIER = info.factor > 0 ? info.factor : static_cast<double>(width()) / IMAGEWIDTH;
    // At page width the picture is as wide as the window, so horizontal scrolling is turned off.
    page.setProperty(std::string(rt::ui::picturePropertyHScroll),
                     zoom_ == Zoom::PageWidth ? "0" : "1");
    w.setStatus(3, cp(info.status));

    // The picture is painted at a stepped resolution and then given the exact zoomed size below,
    // so one stored picture can serve nearby zooms.
    page.setImage(pictures_.name(static_cast<std::size_t>(CURRENTPAGE - 1), zoomedDotsPerInch()));
    page.setProperty("PageNumber", number(CURRENTPAGE));
    page.setProperty(std::string(rt::ui::picturePropertyWidth),
                     number(std::lround(IMAGEWIDTH * ZOOMMODIFIER)));
    page.setProperty(std::string(rt::ui::picturePropertyHeight),
                     number(std::lround(IMAGEHEIGHT * ZOOMMODIFIER)));
    w.setStatus(2, "Page " + number(CURRENTPAGE) + " of " + number(IMAGECOUNT));
    if (IMAGECOUNT > 1) {
        setPagingEnabled(CURRENTPAGE > 1, CURRENTPAGE < IMAGECOUNT);
    }
    // Clearing the displayed grid size makes the next grid view rebuild the thumbnails destroyed
    // above.
    DISPLAYEDPAGESACROSS = DISPLAYEDPAGESDOWN = 0;
}

void Preview::redisplayZoomAndSpins() {
    Window& w = *window_;
    for (const ZoomInfo& info : zooms) {
        // The zoom menu's items follow the Zoom enum from ZOOMNOZOOM, so adding the enum value
        // finds each item.
        w.control(ZOOMNOZOOM + static_cast<int>(info.zoom)).setChecked(info.zoom == zoom_);
    }
    w.display(CURRENTPAGE_SPIN);
    w.display(PAGESACROSS_SPIN);
    w.display(PAGESDOWN_SPIN);
}

void Preview::next() {
    if (zoom_ == Zoom::None) {
        // In the grid, next moves by a whole grid and only when the next grid's first page exists;
        // zoomed, it moves one page.
        if (CURRENTPAGE + THUMBNAILSPRESENT <= IMAGECOUNT) {
            CURRENTPAGE += THUMBNAILSPRESENT;
        }
    } else if (CURRENTPAGE < IMAGECOUNT) {
        ++CURRENTPAGE;
    }
    refresh();
}

void Preview::previous() {
    if (zoom_ == Zoom::None) {
        // Back by a whole grid, stopping at page 1.
        CURRENTPAGE = std::max(CURRENTPAGE - THUMBNAILSPRESENT, 1);
    } else if (CURRENTPAGE > 1) {
        --CURRENTPAGE;
    }
    refresh();
}

void Preview::setZoom(Zoom zoom) {
    zoom_ = zoom;
    refresh();
}

void Preview::zoomPopup() {
    // "-Bez zumiranja|-|-Širina stranice|-50%|...|-300%" with a check mark on the current zoom.
    const std::array<std::string_view, 7> names{
        "Bez zumiranja", "Širina stranice", "50%", "75%", "100%", "200%", "300%"};
    std::string items;
    for (std::size_t i = 0; i < names.size(); ++i) {
        items += i == 0 ? "" : i == 1 ? "|-|" : "|";
        // zoom_'s enum value is the index into names, so the current zoom's item gets "+" and the
        // rest get "-".
        items += static_cast<std::size_t>(zoom_) == i ? "+" : "-";
        items += cp(names[i]);
    }
    const int choice = rt::ui::popup(items);
    // Choices from 1 map onto zooms in order; any other answer leaves the zoom as it is.
    if (choice >= 1 && choice <= static_cast<int>(zooms.size())) {
        setZoom(zooms.at(static_cast<std::size_t>(choice - 1)).zoom);
    }
}

void Preview::clickOn(int control) {
    if (control == zoomedPage) {
        setZoom(Zoom::None);
        return;
    }
    // k is the clicked thumbnail's 1-based position; frames, other controls and hidden cells past
    // the last page fall outside the test and are ignored.
    const int k = control - firstThumbnail + 1;
    if (k >= 1 && k <= THUMBNAILSPRESENT && CURRENTPAGE + k - 1 <= IMAGECOUNT) {
        CURRENTPAGE += k - 1;
        // The clicked page becomes the current one and opens at page width.
        setZoom(Zoom::PageWidth);
    }
}

// A typed value beyond a spin box's range becomes the bound that it passed.
void Preview::spinRejected(int control, const std::string& typed) {
    const auto& state = window_->control(control).state();
    // The typed value is clamped to the spin's range: typing 15 into a spin of 1 to 10 leaves 10.
    const long long value = std::clamp(rt::valInteger(typed), state.rangeLow, state.rangeHigh);
    // Any control other than the page and across spins is taken as the down spin.
    std::int32_t& variable = control == CURRENTPAGE_SPIN   ? CURRENTPAGE
                             : control == PAGESACROSS_SPIN ? PAGESACROSS
                                                           : PAGESDOWN;
    variable = static_cast<std::int32_t>(value);
    window_->control(control).setValue(number(value));
    if (control != CURRENTPAGE_SPIN) {
        // A new grid size ends the zoom, as spinChanged does.
        zoom_ = Zoom::None;
    }
    refresh();
}

} // namespace services::preview
