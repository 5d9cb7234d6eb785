#pragma once

// Draws the controls of the bands that print on one page into the page's picture and
// records each of them in the page's display list.

#include "runtime/report/geometry.h"
#include "runtime/report/layout.h"
#include "runtime/report/page.h"

#include <QFont>
#include <QPainter>
#include <optional>
#include <string_view>

namespace rt::report {

// The Qt font of a report font at `dotsPerInch`: the installed stand-in of the face, sized
// in dots so that the page prints alike at any resolution. A size below 1 counts as 10.
QFont qtFont(const Font& font, int dotsPerInch);

// The text that a string control shows, trailing blanks dropped.
std::string_view shownText(std::string_view text) noexcept;

// The control's rectangle within its band with a string's missing width and height taken
// from its text (`shown`) and font, and an image's from the picture.
Rect controlRect(const Control& control, const Font& font, std::string_view shown,
                 const DeviceScale& scale);

class PageRenderer {
public:
    // Begins page `number`: the whole page is filled with `background`, or white.
    PageRenderer(int number, const PageGeometry& geometry, std::optional<Color> background);
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;
    ~PageRenderer();

    int number() const noexcept { return page_.number; }

    // Draws a control whose rectangle on the paper is `placed` (report units, from
    // controlRect moved to the band's place). `font` is the string's font in effect and
    // `shown` its text (Windows-1250).
    void draw(const Control& control, const Rect& placed, const Font& font, std::string_view shown,
              std::string_view band);

    // Ends the page and hands it over.
    Page finish();

private:
    // A wrapped string: a text item of its own for each line it breaks into.
    void drawLines(DrawnItem whole, const Font& font);

    Page page_;
    DeviceScale scale_;
    QPainter painter_;
};

} // namespace rt::report
