#pragma once

// Building blocks of the report tests: controls and bands in one line, the display list
// searched by control, a page drawn into an image, and the text of a PDF file.

#include "runtime/report/layout.h"
#include "runtime/report/page.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace report_test {

using namespace rt::report;

inline Control stringControl(std::string name, Rect rect, std::string text = {}) {
    Control control;
    control.name = std::move(name);
    control.rect = rect;
    control.text = std::move(text);
    return control;
}

inline Control pageNumberControl(std::string name, Rect rect) {
    Control control = stringControl(std::move(name), rect);
    control.content = Content::PageNumber;
    return control;
}

inline Control totalControl(std::string name, Rect rect, Total total) {
    Control control = stringControl(std::move(name), rect);
    control.content = Content::Total;
    control.total = std::move(total);
    control.align = Align::Right;
    return control;
}

inline Control lineControl(std::string name, Rect rect) {
    Control control;
    control.name = std::move(name);
    control.kind = ControlKind::Line;
    control.rect = rect;
    return control;
}

inline Control boxControl(std::string name, Rect rect, std::optional<Color> fill = {}) {
    Control control;
    control.name = std::move(name);
    control.kind = ControlKind::Box;
    control.rect = rect;
    control.fill = fill;
    return control;
}

inline Band detailBand(std::string name, int height, std::vector<Control> controls) {
    Band band;
    band.name = std::move(name);
    band.rect.height = height;
    band.controls = std::move(controls);
    return band;
}

inline Band placedBand(std::string name, BandKind kind, Rect rect, std::vector<Control> controls) {
    Band band;
    band.name = std::move(name);
    band.kind = kind;
    band.rect = rect;
    band.controls = std::move(controls);
    return band;
}

// The items that a control drew on a page, top to bottom as printed.
inline std::vector<DrawnItem> itemsOf(const Page& page, std::string_view control) {
    std::vector<DrawnItem> found;
    std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(found),
                 [&](const DrawnItem& item) { return item.control == control; });
    return found;
}

inline std::vector<std::string> textsOf(const Page& page, std::string_view control) {
    std::vector<std::string> texts;
    for (const DrawnItem& item : itemsOf(page, control)) {
        texts.push_back(item.textUtf8);
    }
    return texts;
}

inline std::vector<int> topsOf(const Page& page, std::string_view control) {
    std::vector<int> tops;
    for (const DrawnItem& item : itemsOf(page, control)) {
        tops.push_back(item.rect.y);
    }
    return tops;
}

// The page picture played on white paper at the resolution it was rendered for.
inline QImage imageOf(const Page& page) {
    QImage image(page.geometry.widthDots, page.geometry.heightDots, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, page.picture);
    return image;
}

// The smallest rectangle within `area` holding every dark pixel (empty when none).
inline QRect inkWithin(const QImage& image, const QRect& area) {
    QRect ink;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
    }
    return ink;
}

inline QRect qtRect(const DeviceRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// The standard output of a program run with an argument list (no shell).
inline std::string outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return "(" + program.toStdString() +
               " failed: " + process.readAllStandardError().toStdString() + ")";
    }
    return process.readAllStandardOutput().toStdString();
}

inline std::string pdfText(const std::filesystem::path& pdf) {
    return outputOf("pdftotext", {QString::fromStdString(pdf.string()), "-"});
}

inline std::string pdfInfo(const std::filesystem::path& pdf) {
    return outputOf("pdfinfo", {QString::fromStdString(pdf.string())});
}

inline int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace report_test
