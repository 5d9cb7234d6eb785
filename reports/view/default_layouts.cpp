#include "reports/view/default_layouts.h"

#include "reports/view/list_format.h"
#include "reports/view/report_rows.h"
#include "runtime/core/cp1250.h"
#include "services/layouts/table_use.h"

#include <algorithm>

namespace reports {

namespace {

// Print widths in millimetres: a portrait page's table area, and a landscape page's.
constexpr std::int64_t portraitTable = 191;
constexpr std::int64_t landscapeTable = 280;
// Hundredths of a millimetre per list unit that print the list's text at the font's size.
constexpr std::int64_t naturalRatio = 40;
constexpr std::int32_t printSize = 8;
constexpr std::int32_t smallestPrintSize = 6;

std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

const char* pictureOf(ColumnKind kind) {
    return kind == ColumnKind::Date ? "@d06.b" : "";
}

rt::ui::Align alignOf(ColumnKind kind) {
    return kind == ColumnKind::Number || kind == ColumnKind::Total ? rt::ui::Align::Right
                                                                   : rt::ui::Align::Left;
}

bool hasLayout(std::string_view key, std::int32_t variant) {
    QXISPIS.clear();
    QXISPIS->QXPROC = key.substr(0, std::min(key.size(), layoutKeyWidth));
    QXISPIS->QXLOZINKA = variant;
    return QXISPIS.get(QXI_KCIPROC);
}

bool addLayout(QxispisRecord record, std::int32_t variant) {
    record.QXLOZINKA = variant;
    *QXISPIS = record;
    return QXISPIS.add();
}

} // namespace

int fittedWidth(const ShippedColumn& column) {
    // Four units are an average character; a digit is wider in the fonts of the screen, so a
    // column of digits gets four and a half units a digit.
    const int characters = std::max(column.characters, 1);
    const int content = column.kind == ColumnKind::Text ? 4 * characters : (9 * characters + 1) / 2;
    const int title = 4 * static_cast<int>(characterCount(column.title));
    return std::max(content, title) + 8;
}

QxispisRecord shippedLayoutRecord(const ShippedLayout& layout) {
    QxispisRecord r{};
    const std::string_view key = layout.key.substr(0, std::min(layout.key.size(), layoutKeyWidth));
    r.QXPROC = key;
    r.QXLOZINKA = 0;
    const std::size_t count = std::min<std::size_t>(layout.columns.size(), shownColumns);
    r.COLBROJ = static_cast<std::uint8_t>(count);
    auto list = designedFormat();
    std::int64_t widths = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (k >= count) {
            list[k].width = 0; // past the layout's columns (the one after them included)
            continue;
        }
        const ShippedColumn& column = layout.columns[k];
        const std::string title = rt::utf8ToCp1250(std::string(column.title));
        const int width = fittedWidth(column);
        r.COLNAZIV[k] = title;
        r.COLSIRINA[k] = width;
        r.COLPICTURE[k] = pictureOf(column.kind);
        r.COLPOZ[k] = alignOf(column.kind) == rt::ui::Align::Right ? "R" : "L";
        r.COLSUM[k] = column.kind == ColumnKind::Total ? "1" : "";
        list[k].header = title;
        list[k].width = width;
        list[k].picture = pictureOf(column.kind);
        list[k].align = alignOf(column.kind);
        widths += width;
    }
    r.QXSTRING = formatText(list);

    // The paper that holds the table at the natural ratio; a wider table prints landscape
    // and, where even that is too narrow, smaller.
    std::int64_t ratio = naturalRatio;
    r.PAPIR = widths * ratio <= portraitTable * 100 ? "A4" : "A3";
    if (widths * ratio > landscapeTable * 100) {
        ratio = landscapeTable * 100 / widths;
    }
    r.OMJER = rt::Decimal::fromUnits(ratio, 2);
    r.FONTTYPE = "Arial";
    r.FONTSIZE = std::max<std::int32_t>(
        smallestPrintSize, static_cast<std::int32_t>(printSize * ratio / naturalRatio));
    return r;
}

int installLayouts(const std::vector<ShippedLayout>& layouts) {
    const shell::TableUse use(QXISPIS, 1, shell::TableUse::OpenOnly{});
    int installed = 0;
    for (const ShippedLayout& layout : layouts) {
        if (hasLayout(layout.key, 0) || hasLayout(layout.key, 1)) {
            continue; // the office's own, whatever it holds
        }
        const QxispisRecord record = shippedLayoutRecord(layout);
        const bool master = addLayout(record, 1);
        const bool working = addLayout(record, 0);
        if (master && working) {
            ++installed;
        }
    }
    return installed;
}

} // namespace reports
