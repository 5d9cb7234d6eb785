/*
 * Reads one label line's geometry and font from a label sheet record and places that line on the
 * page for a given row and column. It also tells whether a sheet can print and fills a new sheet
 * with its starting values. The ten lines' fields of each kind sit in six arrays of member
 * pointers, indexed by line - 1. labelLine reads them and setNewSheetValues writes them.
 */
#include "correspondence/label_sheet.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <array>

namespace correspondence {

namespace {

using DecimalField = rt::Decimal EtikoorRecord::*;
using ByteField = std::uint8_t EtikoorRecord::*;
using FaceField = rt::String<30> EtikoorRecord::*;

constexpr std::array<DecimalField, labelLines> heights{
    &EtikoorRecord::VISINA1, &EtikoorRecord::VISINA2, &EtikoorRecord::VISINA3,
    &EtikoorRecord::VISINA4, &EtikoorRecord::VISINA5, &EtikoorRecord::VISINA6,
    &EtikoorRecord::VISINA7, &EtikoorRecord::VISINA8, &EtikoorRecord::VISINA9,
    &EtikoorRecord::VISINA10};
constexpr std::array<DecimalField, labelLines> widths{
    &EtikoorRecord::SIRINA1, &EtikoorRecord::SIRINA2, &EtikoorRecord::SIRINA3,
    &EtikoorRecord::SIRINA4, &EtikoorRecord::SIRINA5, &EtikoorRecord::SIRINA6,
    &EtikoorRecord::SIRINA7, &EtikoorRecord::SIRINA8, &EtikoorRecord::SIRINA9,
    &EtikoorRecord::SIRINA10};
constexpr std::array<DecimalField, labelLines> xs{
    &EtikoorRecord::X1, &EtikoorRecord::X2, &EtikoorRecord::X3, &EtikoorRecord::X4,
    &EtikoorRecord::X5, &EtikoorRecord::X6, &EtikoorRecord::X7, &EtikoorRecord::X8,
    &EtikoorRecord::X9, &EtikoorRecord::X10};
constexpr std::array<DecimalField, labelLines> ys{
    &EtikoorRecord::Y1, &EtikoorRecord::Y2, &EtikoorRecord::Y3, &EtikoorRecord::Y4,
    &EtikoorRecord::Y5, &EtikoorRecord::Y6, &EtikoorRecord::Y7, &EtikoorRecord::Y8,
    &EtikoorRecord::Y9, &EtikoorRecord::Y10};
constexpr std::array<ByteField, labelLines> sizes{
    &EtikoorRecord::VELICINAFONTA1, &EtikoorRecord::VELICINAFONTA2, &EtikoorRecord::VELICINAFONTA3,
    &EtikoorRecord::VELICINAFONTA4, &EtikoorRecord::VELICINAFONTA5, &EtikoorRecord::VELICINAFONTA6,
    &EtikoorRecord::VELICINAFONTA7, &EtikoorRecord::VELICINAFONTA8, &EtikoorRecord::VELICINAFONTA9,
    &EtikoorRecord::VELICINAFONTA10};
constexpr std::array<FaceField, labelLines> faces{
    &EtikoorRecord::VRSTAFONTA1, &EtikoorRecord::VRSTAFONTA2, &EtikoorRecord::VRSTAFONTA3,
    &EtikoorRecord::VRSTAFONTA4, &EtikoorRecord::VRSTAFONTA5, &EtikoorRecord::VRSTAFONTA6,
    &EtikoorRecord::VRSTAFONTA7, &EtikoorRecord::VRSTAFONTA8, &EtikoorRecord::VRSTAFONTA9,
    &EtikoorRecord::VRSTAFONTA10};

// Takes the decimal's integer value through toInt64; every position, length and spacing in this
// file goes through it.
int whole(const rt::Decimal& value) {
    return static_cast<int>(value.toInt64());
}

// Starting height, width, X, Y and font size of one line for setNewSheetValues. The first four are
// in the units labelLineRect adds up into a report rectangle.
struct NewLine {
    int height, width, x, y, size;
};

// Lines 8 to 10 keep X and Y at 0.
constexpr std::array<NewLine, labelLines> newLines{{{120, 1650, 0, 0, 7},
                                                    {120, 850, 1700, 0, 7},
                                                    {300, 2500, 0, 200, 12},
                                                    {300, 2500, 0, 400, 12},
                                                    {120, 450, 0, 900, 7},
                                                    {500, 2000, 550, 650, 28},
                                                    {120, 2500, 0, 1050, 7},
                                                    {200, 2000, 0, 0, 10},
                                                    {200, 2000, 0, 0, 10},
                                                    {200, 2000, 0, 0, 10}}};

} // namespace

LabelLine labelLine(const EtikoorRecord& sheet, int line) {
    // line must lie between 1 and labelLines, since it indexes the arrays unchecked. The face is
    // trimmed of blanks.
    const auto i = static_cast<std::size_t>(line - 1);
    return {whole(sheet.*heights[i]), whole(sheet.*widths[i]),
            whole(sheet.*xs[i]),      whole(sheet.*ys[i]),
            sheet.*sizes[i],          std::string(rt::trim((sheet.*faces[i]).view()))};
}

rt::report::Rect labelLineRect(const EtikoorRecord& sheet, int row, int column, int line) {
    const LabelLine l = labelLine(sheet, line);
    return {column * whole(sheet.RAZMAKETIKETAPOXOSI) + whole(sheet.POMAKSTRANICEPOXOSI) + l.x,
            row * whole(sheet.RAZMAKETIKETAPOYOSI) + whole(sheet.POMAKSTRANICEPOYOSI) + l.y,
            l.width, l.height};
}

std::string unprintableReason(const EtikoorRecord& sheet) {
    // An empty string means the sheet can print; the text is converted to code page 1250 for the
    // message box.
    if (sheet.BROJSTUPACA == 0 || sheet.BROJREDOVA == 0) {
        return rt::utf8ToCp1250("Vrsta etiketa " + std::to_string(whole(sheet.SIFRA)) +
                                " nema ni jedan stupac ili red naljepnica.|Upišite broj "
                                "stupaca i broj redova (barem 1) u podešavanju ispisa.");
    }
    return {};
}

void setNewSheetValues(EtikoorRecord& sheet) {
    sheet.POMAKSTRANICEPOXOSI = rt::Decimal(200);
    sheet.POMAKSTRANICEPOYOSI = rt::Decimal(200);
    sheet.RAZMAKETIKETAPOXOSI = rt::Decimal(2600);
    sheet.RAZMAKETIKETAPOYOSI = rt::Decimal(1400);
    // Three columns by eight rows.
    sheet.BROJSTUPACA = 3;
    sheet.BROJREDOVA = 8;
    for (std::size_t i = 0; i < newLines.size(); ++i) {
        const NewLine& l = newLines[i];
        sheet.*heights[i] = rt::Decimal(l.height);
        sheet.*widths[i] = rt::Decimal(l.width);
        if (l.x != 0 || l.y != 0 || i < 7) {
            sheet.*xs[i] = rt::Decimal(l.x);
            sheet.*ys[i] = rt::Decimal(l.y);
        }
        sheet.*sizes[i] = static_cast<std::uint8_t>(l.size);
        // All ten lines start with the face Arial CE.
        sheet.*faces[i] = "Arial CE";
    }
}

} // namespace correspondence
