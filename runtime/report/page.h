#pragma once

// A rendered page: its picture at the device resolution, and the display list of what was
// drawn where, kept beside it so that a test (or a search) can read the page.

#include "runtime/report/geometry.h"
#include "runtime/report/style.h"

#include <QImage>
#include <QPicture>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace rt::report {

enum class ItemKind { Text, Line, Box, Image };

// One control as drawn on a page, with all that it takes to draw it again.
struct DrawnItem {
    ItemKind kind = ItemKind::Text;
    std::string band;    // the band it printed with
    std::string control; // the control's name

    std::string text;     // Text: as shown, Windows-1250
    std::string textUtf8; // the same in UTF-8

    Rect rect;             // on the paper, in report units (a string's own size filled in)
    DeviceRect deviceRect; // the same in device dots
    int dotsPerInch = 0;   // of the device dots

    // Text
    std::string fontFace;   // the face asked for
    std::string fontFamily; // the installed family that drew it (UTF-8)
    int fontSize = 0;       // points
    FontStyle fontStyle{};
    Color color = black; // Text: the font's colour; Line and Box: the line's
    Align align = Align::Left;
    double alignOffsetDots = 0;
    int angle = 0;            // tenths of a degree: 0, 900, 1800 or 2700
    bool transparent = false; // Text: no background; Box: not filled
    Color background = white; // Text that is not transparent: its background; Box: its fill

    double lineWidthDots = 0; // Line and Box
    QImage image;             // Image (null when the picture could not be read)
};

// The size of a page and the resolution it was drawn at.
struct PageGeometry {
    Paper paper;
    Unit unit = Unit::ThousandthInch;
    int dotsPerInch = 0;
    SizeMm sizeMm;     // as the paper lies
    int widthDots = 0; // the picture's natural size
    int heightDots = 0;
};

struct Page {
    int number = 0; // from 1
    PageGeometry geometry;
    std::optional<Color> background; // of the whole page; none is white paper
    QPicture picture;                // bounding rectangle: the whole page, in dots
    std::vector<DrawnItem> items;
};

// Paints a page in its own dots (scale the painter for another resolution): its background
// and its items in order. This is what the page's picture holds; printers are painted this
// way rather than by playing the picture, which would size its fonts for the screen.
void paintPage(QPainter& painter, const Page& page);

// The page painted into an image at `dotsPerInch` (its own resolution when 0): thumbnails,
// a zoomed view, or the picture of a page to store.
QImage pageImage(const Page& page, int dotsPerInch = 0);

} // namespace rt::report
