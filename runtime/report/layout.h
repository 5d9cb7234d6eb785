#pragma once

// The structure of a report: bands of positioned controls (strings, lines, boxes, images),
// groups with their header and footer bands, and totals. A layout is plain data; the
// program builds it once and changes places, sizes, fonts and texts between the bands
// that it prints (see report.h).

#include "runtime/report/geometry.h"
#include "runtime/report/style.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt::report {

enum class ControlKind { String, Line, Box, Image };

// What a string control shows.
enum class Content {
    Text,       // its text
    PageNumber, // the number of the page it prints on
    Total,      // the value of its total
};

enum class TotalKind {
    Sum,   // of the values that the source control showed (a text that is not a number adds 0)
    Count, // of the prints of the source control's band
};

// When a total starts again from 0.
enum class TotalReset {
    Report, // never during a report
    Page,   // at each new page
    Group,  // after the footer band of its group has printed
};

struct Total {
    TotalKind kind = TotalKind::Sum;
    std::string source; // the control whose band's prints are summed or counted
    TotalReset reset = TotalReset::Report;
    std::string group; // TotalReset::Group: the group's name
    int decimals = 2;  // places of a sum, 0 or 2
    char decimalSeparator = '.';
    bool blankWhenZero = false;

    static Total sumOf(std::string source, TotalReset reset = TotalReset::Report,
                       std::string group = {}) {
        Total total;
        total.source = std::move(source);
        total.reset = reset;
        total.group = std::move(group);
        return total;
    }
    static Total countOf(std::string source, TotalReset reset = TotalReset::Report,
                         std::string group = {}) {
        Total total = sumOf(std::move(source), reset, std::move(group));
        total.kind = TotalKind::Count;
        return total;
    }
};

struct Control {
    std::string name; // unique within the report; the program finds the control by it
    ControlKind kind = ControlKind::String;

    // Within its band. A string's width 0 is the width of its text and height 0 the height
    // of a line of its font. A line runs from (x, y) to (x + width, y + height).
    Rect rect;
    bool hidden = false;

    // String
    std::string text; // Windows-1250
    Content content = Content::Text;
    Total total; // Content::Total
    Align align = Align::Left;
    int alignOffset = 0;      // report units in from the aligned edge (right of the centre)
    std::optional<Font> font; // none: the report's font
    bool transparent = false; // false: the box is filled with `background` first
    Color background = white;
    int angle = 0; // tenths of a degree anticlockwise, a multiple of 900: 900 reads upwards
    // Upright only: a text wider than its box breaks into lines down the box (at blanks, else
    // inside a word), each drawn as a string of its own, the lines together in the middle of
    // the box's height; the lines past its height are left out, the last one drawn ending
    // with "…".
    bool wrap = false;

    // Line and Box
    Color lineColor = black;
    int lineWidth = 0;         // report units; 0 is the thinnest line (about 0.2 mm)
    std::optional<Color> fill; // Box: none leaves it unfilled

    // Image: encoded picture bytes (PNG, JPEG, BMP, ...), or else the file.
    std::string imageData;
    std::filesystem::path imageFile;
};

enum class BandKind {
    PageHeader, // printed at its place on the paper when a page begins
    PageFooter, // printed at its place on the paper when a page ends
    Detail,     // printed when the program prints it
};

struct Band {
    std::string name; // unique within the report
    BandKind kind = BandKind::Detail;

    // A page header or footer: x and y are its place on the paper. A detail band: x and y
    // are its offset from the place where it prints (the detail area's left edge and the
    // next free line of the page). A height of 0 makes the band as tall as its controls
    // reach; the width is not used.
    Rect rect;

    // A detail band printed at its offset from the detail area's corner, without moving
    // the next free line (labels placed one by one on a sheet).
    bool absolute = false;

    bool pageBreakBefore = false; // a new page first, unless nothing printed on this one yet
    bool pageBreakAfter = false;  // the page ends after the band (also an empty band)

    std::vector<Control> controls;
};

// A group of detail rows that share a key (see Report::setGroupKey). When the key changes
// between two detail bands, the footers of the group and of the groups inside it print,
// then their headers.
struct Group {
    std::string name;
    std::string headerBand; // may be empty
    std::string footerBand; // may be empty
};

struct Layout {
    std::string title;
    Unit unit = Unit::ThousandthInch;
    std::optional<Paper> paper; // none: the current printer's paper

    // Where detail bands print, on the paper; a width or height of 0 reaches the paper's edge.
    Rect detailArea;

    Font font;                       // of every string control without a font of its own
    std::optional<Color> background; // of the whole page; none leaves it white

    std::vector<Band> bands;
    std::vector<Group> groups; // the outermost group first
};

} // namespace rt::report
