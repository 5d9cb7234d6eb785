/*
 * Turns rendered report pages into pictures that image controls can show. naturalPictureSize
 * converts a page's dot geometry into window units. pagePng paints a page through
 * rt::report::pageImage and encodes it as PNG in memory. PagePictures keeps one StoredPicture for
 * each page index and resolution, so asking again returns the name already stored.
 */
#include "services/preview/preview_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>

namespace services {

namespace {

constexpr double screenDotsPerInch = 96.0;
constexpr double dotsPerUnitAcross = 1.5;
constexpr double dotsPerUnitDown = 1.625;

} // namespace

PictureSize naturalPictureSize(const rt::report::Page& page) {
    const auto& geometry = page.geometry;
    // A resolution of zero or less would divide by zero, so such a page gets a size of 0 x 0.
    if (geometry.dotsPerInch <= 0) {
        return {};
    }
    // Example: a page of 1200 x 1650 dots at 300 dpi scales by 0.32 to 384 x 528 screen dots,
    // which gives 384/1.5 = 256 and 528/1.625 ≈ 325 units.
    const double scale = screenDotsPerInch / geometry.dotsPerInch;
    return {static_cast<int>(std::lround(geometry.widthDots * scale / dotsPerUnitAcross)),
            static_cast<int>(std::lround(geometry.heightDots * scale / dotsPerUnitDown))};
}

std::string pagePng(const rt::report::Page& page, int dotsPerInch) {
    const QImage image = rt::report::pageImage(page, dotsPerInch);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

const std::string& PagePictures::name(std::size_t index, int dotsPerInch) {
    const auto key = std::make_pair(index, dotsPerInch);
    // The key pairs the page index with the resolution, so the same page stores a picture for each
    // resolution asked; pages_.at throws for an index past the end.
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        found =
            pictures_.emplace(key, rt::ui::StoredPicture(pagePng(pages_.at(index), dotsPerInch)))
                .first;
    }
    return found->second.name();
}

} // namespace services
