#pragma once

// The window of REPORTPREVIEW (report_preview.h) as one object: its controls, its state and
// what each command does. Internal to the preview's sources.

#include "runtime/report/page.h"
#include "runtime/ui/window.h"
#include "services/preview/preview_pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services::preview {

using rt::ui::Window;

enum class Zoom { None, PageWidth, Percent50, Percent75, Percent100, Percent200, Percent300 };

struct ZoomInfo {
    Zoom zoom;
    double factor;      // 0: the window's width
    const char* status; // UTF-8
};

inline constexpr std::array<ZoomInfo, 7> zooms{{
    {Zoom::None, 0, "Bez zumiranja"},
    {Zoom::PageWidth, 0, "Zum (širina stranice)"},
    {Zoom::Percent50, 0.5, "Zum (50%)"},
    {Zoom::Percent75, 0.75, "Zum (75%)"},
    {Zoom::Percent100, 1.0, "Zum (100%)"},
    {Zoom::Percent200, 2.0, "Zum (200%)"},
    {Zoom::Percent300, 3.0, "Zum (300%)"},
}};

const ZoomInfo& infoOf(Zoom zoom);

// Control numbers of the window, in the order of its fields.
enum Field : int {
    FILEMENU = 1,
    PRINTSETUP,
    PRINT,
    PRINTTSTRANICE,
    PRINTISPISODDO,
    ARHIVA,
    EXIT,
    VIEWMENU,
    NEXT,
    PREVIOUS,
    JUMP,
    CHANGEDISPLAY,
    ZOOMMENU,
    ZOOMNOZOOM, // to ZOOM300: one item per Zoom, in its order
    ZOOMPAGEWIDTH,
    ZOOM50,
    ZOOM75,
    ZOOM100,
    ZOOM200,
    ZOOM300,
    PRINTBUTTON,
    EXITBUTTON,
    ISPISSTRANICE,
    CURRENTPAGE_SPIN,
    PAGESACROSS_SPIN,
    PAGESDOWN_SPIN,
    ISPISODDO,
    ZOOMBUTTON,
    CURRENTPAGE_PROMPT,
    PAGESACROSS_PROMPT,
    PAGESDOWN_PROMPT,
};

// Controls made at run time.
inline constexpr int zoomedPage = 102;
inline constexpr int firstFrame = 104;     // to 203
inline constexpr int firstThumbnail = 204; // to 303
inline constexpr int mostThumbnails = 100;

inline constexpr int barHeight = 18; // the row of buttons below the pages

// The row of buttons and spin boxes below the pages, from the left, with their widths.
struct BarPlace {
    int id;
    int width;
};
inline constexpr int barMargin = 2;
inline constexpr int barGap = 2;
inline constexpr std::array<BarPlace, 11> barPlaces{{{PRINTBUTTON, 30},
                                                     {EXITBUTTON, 56},
                                                     {ISPISSTRANICE, 62},
                                                     {CURRENTPAGE_PROMPT, 36},
                                                     {CURRENTPAGE_SPIN, 30},
                                                     {PAGESACROSS_PROMPT, 24},
                                                     {PAGESACROSS_SPIN, 22},
                                                     {PAGESDOWN_PROMPT, 26},
                                                     {PAGESDOWN_SPIN, 22},
                                                     {ISPISODDO, 52},
                                                     {ZOOMBUTTON, 24}}};
// The window is never narrower than its row of buttons.
inline constexpr int smallestWidth = [] {
    int width = barMargin * 2 - barGap;
    for (const BarPlace& place : barPlaces) {
        width += place.width + barGap;
    }
    return width;
}();
inline constexpr int thumbnailDotsPerInch = 96;
inline constexpr int archiveDotsPerInch = 150;
inline constexpr int openDenyWrite = 0x22; // read and write, others denied writing

class Preview {
public:
    explicit Preview(std::vector<rt::report::Page>& pages) : pages_(pages), pictures_(pages) {}

    // Runs the window; true when the user chose to print.
    bool run();

private:
    void declare();
    // What each event of the window does.
    void handle(const rt::ui::Event& event);
    void alertKey(int code, int control);
    void accepted(int control);
    static bool isSpin(int control);
    void spinChanged(int control);
    void opening();
    void refresh();
    void showThumbnails();
    void makeThumbnails();
    void destroyThumbnails();
    void placeThumbnails();
    void fillThumbnails();
    void showZoomed();
    void placeBar();
    void redisplayZoomAndSpins();
    void setPagingEnabled(bool previousOn, bool nextOn);

    void next();
    void previous();
    void setZoom(Zoom zoom);
    void zoomPopup();
    void clickOn(int control);
    void spinRejected(int control, const std::string& typed);

    void printAll();
    void leave();
    void jumpToPage();
    void changeDisplay();
    void printCurrentPage();
    void printRange();
    void archivePage();
    void chooseFromQueue(const std::vector<int>& keep);
    void printerSetup();

    int width() const { return window_->rect().width; }
    int height() const { return window_->rect().height; }
    int areaHeight() const { return std::max(height() - barHeight, 1); }
    int zoomedDotsPerInch() const;

    std::vector<rt::report::Page>& pages_;
    services::PagePictures pictures_;
    std::unique_ptr<Window> window_;

    std::int32_t CURRENTPAGE = 1;
    std::int32_t PAGESACROSS = 1;
    std::int32_t PAGESDOWN = 1;
    std::int32_t DISPLAYEDPAGESACROSS = 0;
    std::int32_t DISPLAYEDPAGESDOWN = 0;
    Zoom zoom_ = Zoom::None;
    double ZOOMMODIFIER = 1.0;
    std::int32_t IMAGECOUNT = 0;
    std::int32_t IMAGEWIDTH = 0;
    std::int32_t IMAGEHEIGHT = 0;
    double IMAGEASPECTRATIO = 1.0;
    std::int32_t THUMBNAILSPRESENT = 0;
    bool ZOOMPRESENT = false;
    std::int32_t THUMBNAILWIDTH = 0;
    std::int32_t THUMBNAILHEIGHT = 0;
    std::int32_t R_ODSTRANICE = 0;
    std::int32_t R_DOSTRANICE = 0;
    bool RETURNVALUE = false;
};

// The text of a number, and a UTF-8 text in Windows-1250.
std::string number(long long value);
std::string cp(std::string_view utf8);

} // namespace services::preview
