#pragma once

// Units, rectangles and paper of a report. A report measures everything in one unit,
// thousandths of an inch or millimetres, from the top left corner of the paper; the engine
// turns these into device dots at the resolution that it renders for.

namespace rt::report {

enum class Unit {
    ThousandthInch, // 1/1000 inch, about 0.0254 mm (40 to the millimetre)
    Millimetre,
};

// A rectangle in report units; x and y its top left corner.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle in device dots.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

enum class Orientation { Portrait, Landscape };

enum class PaperSize { A4, A3, A5, Letter, Custom };

// A size in millimetres.
struct SizeMm {
    double width = 0;
    double height = 0;

    friend bool operator==(const SizeMm&, const SizeMm&) = default;
};

// The sheet a report is printed on. A standard size is given upright and turned by the
// orientation; a custom size is given as it lies (width across) and has no orientation.
struct Paper {
    PaperSize size = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    SizeMm custom; // PaperSize::Custom only

    static Paper a4(Orientation o = Orientation::Portrait) { return {PaperSize::A4, o, {}}; }
    static Paper a3(Orientation o = Orientation::Portrait) { return {PaperSize::A3, o, {}}; }
    static Paper customMm(double width, double height) {
        return {PaperSize::Custom, Orientation::Portrait, {width, height}};
    }

    friend bool operator==(const Paper&, const Paper&) = default;
};

// The paper's width and height in millimetres as it lies (orientation applied).
SizeMm paperSizeMm(const Paper& paper) noexcept;

// A length in report units as millimetres, and back.
double toMillimetres(double length, Unit unit) noexcept;
double fromMillimetres(double millimetres, Unit unit) noexcept;

// Conversion between report units and device dots at `dotsPerInch`.
class DeviceScale {
public:
    DeviceScale(Unit unit, int dotsPerInch) noexcept;

    Unit unit() const noexcept { return unit_; }
    int dotsPerInch() const noexcept { return dotsPerInch_; }

    // A length or position in dots (not rounded).
    double dots(double units) const noexcept { return units * dotsPerUnit_; }

    // Dots back into report units (not rounded).
    double units(double dots) const noexcept { return dots / dotsPerUnit_; }

    // A rectangle in dots: its edges are rounded on their own, so that rectangles that
    // touch in report units touch in dots too.
    DeviceRect toDevice(const Rect& rect) const noexcept;

private:
    Unit unit_;
    int dotsPerInch_;
    double dotsPerUnit_;
};

} // namespace rt::report
