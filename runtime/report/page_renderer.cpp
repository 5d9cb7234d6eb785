/*
 * Turns report controls into drawn items and paints them. `draw` fills a DrawnItem from the
 * control, its placed rectangle and its font, and converts the rectangle to device dots through
 * the DeviceScale. It then paints the item with the renderer's painter into the page's QPicture
 * and appends it to the page's item list, in that order, so the picture and the list hold the same
 * drawing. A wrapped upright string goes through `drawLines` instead, which makes one item per
 * line. `paintPage` replays an item list on any painter. The renderer's painter stays open on the
 * picture from construction until `finish`, which closes it and moves the page out.
 */
#include "runtime/report/page_renderer.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/qtsupport/font_substitute.h"
#include "runtime/qtsupport/qt_text.h"
#include "runtime/report/wrapped_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace rt::report {

namespace {

QColor qtColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

// 0, 1, 2 or 3 quarter turns anticlockwise; an angle between them goes to the nearest.
int quarterTurns(int angle) noexcept {
    // Adding 450 before dividing rounds to the nearest quarter turn. For example, -900 normalises
    // to 2700 and gives (2700 + 450) / 900 = 3; 3500 gives 3950 / 900 = 4, and % 4 makes that 0.
    const int normalised = ((angle % 3600) + 3600) % 3600;
    return ((normalised + 450) / 900) % 4;
}

int unitsUp(double units) {
    // Rounds up to whole units. The 1e-9 slack keeps a value that is whole but for floating error
    // from gaining a unit: 12 + 1e-10 becomes 12, not 13.
    return static_cast<int>(std::ceil(units - 1e-9));
}

QImage loadImage(const Control& control) {
    QImage image;
    // Embedded bytes win over the file; with neither, or with bytes or a file that cannot be
    // decoded, the image stays null. Both sizing and drawing call this, so the picture is decoded
    // each time.
    if (!control.imageData.empty()) {
        image.loadFromData(reinterpret_cast<const uchar*>(control.imageData.data()),
                           static_cast<int>(control.imageData.size()));
    } else if (!control.imageFile.empty()) {
        image.load(QString::fromStdU16String(control.imageFile.u16string()));
    }
    return image;
}

// The image's own size in inches: by the resolution stored in it, else at 96 dots per inch.
QSizeF imageSizeInches(const QImage& image) {
    constexpr double metresPerInch = 0.0254;
    // Dots per metre times 0.0254 gives dots per inch (3780 becomes about 96.01); an unset value
    // of 0 falls back to 96.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * metresPerInch : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * metresPerInch : 96.0;
    return {image.width() / dpiX, image.height() / dpiY};
}

} // namespace

QFont qtFont(const Font& font, int dotsPerInch) {
    QFont result(qtsupport::substituteFontFamily(qtsupport::toQString(font.face)));
    const int points = font.size >= 1 ? font.size : 10;
    // The size is set in pixels of the target resolution: 12 points at 600 dots per inch is 12 *
    // 600 / 72 = 100 dots, never below 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dotsPerInch / 72.0))));
    result.setWeight(qtsupport::fontWeight(font.style.weight));
    result.setItalic(font.style.italic);
    result.setUnderline(font.style.underline);
    result.setStrikeOut(font.style.strikeOut);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

std::string_view shownText(std::string_view text) noexcept {
    return clip(text);
}

Rect controlRect(const Control& control, const Font& font, std::string_view shown,
                 const DeviceScale& scale) {
    Rect rect = control.rect;
    // Only a string or image with a missing dimension is measured; a width or height already above
    // 0 is kept as given.
    if (control.kind == ControlKind::String && (rect.width <= 0 || rect.height <= 0)) {
        const QFontMetricsF metrics(qtFont(font, scale.dotsPerInch()));
        // The advance and line height come in dots; they are converted to report units and rounded
        // up so that the box never cuts the text short.
        const int length =
            unitsUp(scale.units(metrics.horizontalAdvance(qtsupport::toQString(shown))));
        const int lineHeight = unitsUp(scale.units(metrics.height()));
        // A string turned by 900 or 2700 runs along its height. With width and height both 0, its
        // height becomes the text's length and its width the line height.
        const bool upright = quarterTurns(control.angle) % 2 == 0;
        int& along = upright ? rect.width : rect.height;
        int& across = upright ? rect.height : rect.width;
        if (along <= 0) {
            along = length;
        }
        if (across <= 0) {
            across = lineHeight;
        }
    } else if (control.kind == ControlKind::Image && (rect.width <= 0 || rect.height <= 0)) {
        // One inch's worth of dots converted by the scale gives units per inch. A 192-pixel image
        // at 96 dots per inch is 2 inches, so 2000 units in thousandths of an inch. An unreadable
        // image leaves the zero dimensions at 0.
        const QImage image = loadImage(control);
        if (!image.isNull()) {
            const QSizeF inches = imageSizeInches(image);
            const double unitsPerInch = scale.units(scale.dotsPerInch());
            if (rect.width <= 0) {
                rect.width = unitsUp(inches.width() * unitsPerInch);
            }
            if (rect.height <= 0) {
                rect.height = unitsUp(inches.height() * unitsPerInch);
            }
        }
    }
    return rect;
}

namespace {

void paintText(QPainter& painter, const DrawnItem& item) {
    const DeviceRect& box = item.deviceRect;
    const QRectF area(box.x, box.y, box.width, box.height);
    // save and restore keep the fill, font, pen and rotation from leaking into the items painted
    // after this one.
    painter.save();
    // The background fills the unturned box before any rotation, so it covers the same area at
    // every angle.
    if (!item.transparent) {
        painter.fillRect(area, qtColor(item.background));
    }
    painter.setFont(
        qtFont(Font{item.fontFace, item.fontSize, item.color, item.fontStyle}, item.dotsPerInch));
    painter.setPen(qtColor(item.color));

    // The frame in which the text reads from left to right, turned into place.
    QRectF frame;
    // Each turn moves the origin to the corner where reading starts and rotates there. For one or
    // three turns, the frame swaps width and height so that its width lies along the reading
    // direction.
    switch (quarterTurns(item.angle)) {
    case 0:
        frame = area;
        break;
    case 1: // reading upwards: from the bottom edge, the tops of the letters to the left
        painter.translate(area.left(), area.bottom());
        painter.rotate(-90);
        frame = QRectF(0, 0, area.height(), area.width());
        break;
    case 2:
        painter.translate(area.right(), area.bottom());
        painter.rotate(180);
        frame = QRectF(0, 0, area.width(), area.height());
        break;
    default: // reading downwards
        painter.translate(area.right(), area.top());
        painter.rotate(90);
        frame = QRectF(0, 0, area.height(), area.width());
        break;
    }

    // Text always hangs from the frame's top. The offset moves the left edge in, the right edge
    // in, or, when centred, shifts the whole frame along the reading direction.
    int alignment = Qt::AlignTop;
    switch (item.align) {
    case Align::Left:
        frame.setLeft(frame.left() + item.alignOffsetDots);
        alignment |= Qt::AlignLeft;
        break;
    case Align::Right:
        frame.setRight(frame.right() - item.alignOffsetDots);
        alignment |= Qt::AlignRight;
        break;
    case Align::Center:
        frame.translate(item.alignOffsetDots, 0);
        alignment |= Qt::AlignHCenter;
        break;
    }
    // A single line only; wrapped strings arrive here already split by drawLines. The UTF-8 copy
    // is what is drawn.
    painter.drawText(frame, alignment | Qt::TextSingleLine, QString::fromStdString(item.textUtf8));
    painter.restore();
}

void paintLine(QPainter& painter, const DrawnItem& item) {
    const DeviceRect& box = item.deviceRect;
    painter.save();
    // A flat cap ends the line exactly at its two points, while the box below uses square caps and
    // mitred joins so that its corners close.
    painter.setPen(QPen(qtColor(item.color), item.lineWidthDots, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(box.x, box.y), QPointF(box.x + box.width, box.y + box.height));
    painter.restore();
}

void paintBox(QPainter& painter, const DrawnItem& item) {
    const DeviceRect& box = item.deviceRect;
    painter.save();
    painter.setPen(
        QPen(qtColor(item.color), item.lineWidthDots, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(item.transparent ? QBrush(Qt::NoBrush) : QBrush(qtColor(item.background)));
    painter.drawRect(QRectF(box.x, box.y, box.width, box.height));
    painter.restore();
}

void paintItem(QPainter& painter, const DrawnItem& item) {
    switch (item.kind) {
    case ItemKind::Text:
        paintText(painter, item);
        break;
    case ItemKind::Line:
        paintLine(painter, item);
        break;
    case ItemKind::Box:
        paintBox(painter, item);
        break;
    case ItemKind::Image:
        // An image that could not be read draws nothing, though draw still records its item.
        if (!item.image.isNull()) {
            const DeviceRect& box = item.deviceRect;
            painter.drawImage(QRectF(box.x, box.y, box.width, box.height), item.image);
        }
        break;
    }
}

void paintBackground(QPainter& painter, const Page& page) {
    painter.fillRect(QRect(0, 0, page.geometry.widthDots, page.geometry.heightDots),
                     qtColor(page.background.value_or(white)));
}

// The pen of lines and boxes: 0 is the thinnest line, 0.2 mm; never below one dot.
double penWidthDots(const Control& control, const DeviceScale& scale) {
    if (control.lineWidth > 0) {
        // A width of 0 gives dotsPerInch / 127 dots, since 127 * 0.2 mm = 25.4 mm. That is about
        // 4.72 dots at 600 dpi; at 96 dpi the 0.76 is raised to 1.
        return std::max(1.0, scale.dots(control.lineWidth));
    }
    return std::max(1.0, scale.dotsPerInch() / 127.0);
}

} // namespace

void paintPage(QPainter& painter, const Page& page) {
    painter.save();
    paintBackground(painter, page);
    for (const DrawnItem& item : page.items) {
        paintItem(painter, item);
    }
    painter.restore();
}

QImage pageImage(const Page& page, int dotsPerInch) {
    // The page's resolution is held at 1 or more so that it can be divided by. A page drawn at 600
    // dpi and asked for at 150 gets a scale of 0.25: 4800 dots wide becomes 1200 pixels.
    const int own = std::max(1, page.geometry.dotsPerInch);
    const double scale = dotsPerInch > 0 ? static_cast<double>(dotsPerInch) / own : 1.0;
    QImage image(std::max(1, static_cast<int>(std::lround(page.geometry.widthDots * scale))),
                 std::max(1, static_cast<int>(std::lround(page.geometry.heightDots * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The items keep their own dots, and the painter's scale maps them onto the image.
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

PageRenderer::PageRenderer(int number, const PageGeometry& geometry,
                           std::optional<Color> background)
    : scale_(geometry.unit, geometry.dotsPerInch) {
    page_.number = number;
    page_.geometry = geometry;
    page_.background = background;
    // The background is painted first so that every item lies above it, in the same order as
    // paintPage.
    painter_.begin(&page_.picture);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    paintBackground(painter_, page_);
}

PageRenderer::~PageRenderer() {
    // The painter is still active only when finish was not called; ending it here closes the
    // picture of a dropped page.
    if (painter_.isActive()) {
        painter_.end();
    }
}

void PageRenderer::draw(const Control& control, const Rect& placed, const Font& font,
                        std::string_view shown, std::string_view band) {
    DrawnItem item;
    item.band = band;
    item.control = control.name;
    item.rect = placed;
    // The item keeps the rectangle both in report units and, converted once here, in device dots.
    item.deviceRect = scale_.toDevice(placed);
    item.dotsPerInch = scale_.dotsPerInch();
    switch (control.kind) {
    case ControlKind::String:
        item.kind = ItemKind::Text;
        item.text = shown;
        item.textUtf8 = cp1250ToUtf8(shown);
        item.fontFace = font.face;
        // Records the family name of the substituted QFont, which may differ from the face asked
        // for.
        item.fontFamily = qtFont(font, scale_.dotsPerInch()).family().toStdString();
        item.fontSize = font.size;
        item.fontStyle = font.style;
        item.color = font.color;
        item.align = control.align;
        item.alignOffsetDots = scale_.dots(control.alignOffset);
        // Stored as 0, 900, 1800 or 2700 only, so paintText and readers of the list never see
        // other angles.
        item.angle = quarterTurns(control.angle) * 900;
        item.transparent = control.transparent;
        item.background = control.background;
        break;
    case ControlKind::Line:
        item.kind = ItemKind::Line;
        item.color = control.lineColor;
        item.lineWidthDots = penWidthDots(control, scale_);
        break;
    case ControlKind::Box:
        item.kind = ItemKind::Box;
        item.color = control.lineColor;
        item.lineWidthDots = penWidthDots(control, scale_);
        // A box without a fill is drawn as an outline; its white background is then unused.
        item.transparent = !control.fill.has_value();
        item.background = control.fill.value_or(white);
        break;
    case ControlKind::Image:
        item.kind = ItemKind::Image;
        item.image = loadImage(control);
        break;
    }
    // Only a wrapped string at angle 0 is split into lines; a turned string with wrap set prints
    // as one line.
    if (item.kind == ItemKind::Text && control.wrap && item.angle == 0) {
        drawLines(std::move(item), font);
        return;
    }
    // Painting and recording happen in the same order, so the item list replays the picture
    // exactly.
    paintItem(painter_, item);
    page_.items.push_back(std::move(item));
}

void PageRenderer::drawLines(DrawnItem whole, const Font& font) {
    const QFont shownFont = qtFont(font, scale_.dotsPerInch());
    const double lineDots = QFontMetricsF(shownFont).height();
    const DeviceRect box = whole.deviceRect;
    // The number of whole lines that fit the box's height, at least 1. A box 250 dots high with
    // 100-dot lines takes 2.
    const auto most = static_cast<std::size_t>(std::max(1.0, std::floor(box.height / lineDots)));
    // The width for the lines excludes the align offset that paintText takes off the frame.
    const auto lines = wrappedLines(QString::fromStdString(whole.textUtf8), shownFont,
                                    box.width - whole.alignOffsetDots, most);
    // The lines stand in the middle of the box's height.
    const double first =
        std::max(0.0, (box.height - static_cast<double>(lines.size()) * lineDots) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DrawnItem line = whole;
        line.textUtf8 = lines[i].toStdString();
        // The text field is converted back to Windows-1250 so that both forms of each line match.
        line.text = utf8ToCp1250(line.textUtf8);
        // With 2 lines of 100 dots in a 250-dot box, the first line starts 25 dots down. When the
        // lines overflow the box, first is 0 and they start at the top.
        const double top = first + static_cast<double>(i) * lineDots;
        // Rounding both edges and taking the difference lets consecutive lines meet without a gap
        // or overlap: 25 to 125, then 125 to 225.
        line.deviceRect.y = box.y + static_cast<int>(std::lround(top));
        line.deviceRect.height =
            static_cast<int>(std::lround(top + lineDots)) - static_cast<int>(std::lround(top));
        // The unit rectangle takes the same offset converted back to units, with its height
        // rounded up.
        line.rect.y = whole.rect.y + static_cast<int>(std::lround(scale_.units(top)));
        line.rect.height = unitsUp(scale_.units(lineDots));
        paintItem(painter_, line);
        page_.items.push_back(std::move(line));
    }
}

Page PageRenderer::finish() {
    // The painter must end before the picture is complete.
    painter_.end();
    // The bounding rectangle is set to the whole sheet, so a replay covers the page rather than
    // only the drawn extent.
    page_.picture.setBoundingRect(QRect(0, 0, page_.geometry.widthDots, page_.geometry.heightDots));
    // The page is moved out, so finish is meant to be called once.
    return std::move(page_);
}

} // namespace rt::report
