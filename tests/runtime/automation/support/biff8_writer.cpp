/*
 * Builds a small .xls file for tests. workbookStream encodes the given sheets as one stream of
 * typed records, and writeBiff8 wraps that stream in a container of 512-byte sectors: one FAT
 * sector, the stream's sectors and one directory sector. Sheet records are built first, because
 * their texts fill the shared list that the globals write. Each sheet's start in the final stream
 * is patched into its globals entry once the globals' size is known. Small helpers write
 * little-endian integers and doubles, decode UTF-8 to UTF-16 and frame each record with its type
 * and length.
 */
#include "biff8_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace automation_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits in little-endian order, so 0x1234 becomes the bytes 34 12; higher bits
// are dropped.
void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Copies the double's bit pattern and writes it as eight little-endian bytes, low word first.
void putDouble(Bytes& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put32(out, static_cast<std::uint32_t>(bits & 0xFFFFFFFF));
    put32(out, static_cast<std::uint32_t>(bits >> 32));
}

// Decodes UTF-8 by its lead byte into one UTF-16 unit per character. For example, Č is the bytes
// C4 8C: the lead gives 0x04, and (0x04 << 6) | 0x0C = 0x10C. Bytes below 0xC0 pass through as
// they are.
std::u16string utf16(const std::string& utf8) {
    std::u16string result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        std::size_t extra = 0;
        if (c >= 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            extra = 1;
        }
        // The bound stops at the end of the text, so a sequence cut short keeps only the bits it
        // has read.
        for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += extra + 1;
        result.push_back(static_cast<char16_t>(code));
    }
    return result;
}

// Each record is its type, then its body length in 16 bits, then the body, so a body must fit that
// length.
void record(Bytes& out, std::uint16_t type, const Bytes& body) {
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// The opening record of a stream. kind tells the globals from a sheet; the other fields are fixed.
Bytes bof(std::uint16_t kind) {
    Bytes body;
    put16(body, 0x0600);
    put16(body, kind);
    put16(body, 0x0DBB);
    put16(body, 0x07CC);
    put32(body, 0);
    put32(body, 0x06);
    return body;
}

// A cell format record. style picks between the flag words for a style entry and a cell entry, and
// only the number format varies.
Bytes xf(std::uint16_t format, bool style) {
    Bytes body;
    put16(body, 0);      // font
    put16(body, format); // number format
    put16(body, style ? 0xFFF5 : 0x0001);
    put16(body, 0x20); // alignment: bottom
    put16(body, 0);
    put32(body, 0);
    put32(body, 0);
    put16(body, 0x20C0);
    return body;
}

// Returns the Workbook stream: the globals followed by each sheet, each part opening and closing
// with its own records, padded to at least 4096 bytes.
Bytes workbookStream(const std::vector<XlsSheet>& sheets) {
    std::vector<std::u16string> strings;
    // Finds a text's index in the shared list and adds the text on first use, so repeated texts
    // share one index, in order of first appearance.
    auto stringIndex = [&](const std::string& text) {
        const std::u16string wide = utf16(text);
        const auto found = std::find(strings.begin(), strings.end(), wide);
        if (found != strings.end()) {
            return static_cast<std::uint32_t>(found - strings.begin());
        }
        strings.push_back(wide);
        return static_cast<std::uint32_t>(strings.size() - 1);
    };
    std::vector<Bytes> sheetStreams;
    // Sheets are encoded before the globals, because their text cells fill the shared list that
    // the globals write.
    for (const XlsSheet& sheet : sheets) {
        Bytes stream;
        record(stream, 0x0809, bof(0x0010));
        int lastRow = 0;
        int lastColumn = 0;
        // The largest 1-based row and column give the sheet's extent; with no cells both stay 0.
        for (const XlsCell& cell : sheet.cells) {
            lastRow = std::max(lastRow, cell.row);
            lastColumn = std::max(lastColumn, cell.column);
        }
        Bytes dimensions;
        put32(dimensions, 0);
        put32(dimensions, static_cast<std::uint32_t>(lastRow));
        put16(dimensions, 0);
        put16(dimensions, static_cast<std::uint32_t>(lastColumn));
        put16(dimensions, 0);
        record(stream, 0x0200, dimensions);
        for (const XlsCell& cell : sheet.cells) {
            Bytes body;
            // Stored rows and columns count from 0, so XlsCell{2, 3} is written as row 1, column
            // 2.
            put16(body, static_cast<std::uint32_t>(cell.row - 1));
            put16(body, static_cast<std::uint32_t>(cell.column - 1));
            // 16 and 17 are the positions of the general format and the date format among the
            // format records written below.
            put16(body, cell.date ? 17 : 16);
            // A text goes into a record holding its 32-bit index in the shared list, and a number
            // into a record holding the 8-byte double.
            if (const auto* text = std::get_if<std::string>(&cell.value)) {
                put32(body, stringIndex(*text));
                record(stream, 0x00FD, body);
            } else {
                putDouble(body, std::get<double>(cell.value));
                record(stream, 0x0203, body);
            }
        }
        // An empty record closes each sheet.
        record(stream, 0x000A, {});
        sheetStreams.push_back(std::move(stream));
    }

    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    Bytes codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    Bytes datemode;
    put16(datemode, 0);
    record(globals, 0x0022, datemode);
    Bytes font;
    put16(font, 200);    // height in twentieths of a point
    put16(font, 0);      // attributes
    put16(font, 0x7FFF); // colour
    put16(font, 400);    // weight
    put16(font, 0);      // escapement
    font.push_back(0);   // underline
    font.push_back(0);   // family
    font.push_back(0);   // character set
    font.push_back(0);
    font.push_back(5); // name length
    font.push_back(0); // 8-bit characters
    for (const char c : std::string("Arial")) {
        font.push_back(static_cast<std::uint8_t>(c));
    }
    for (int i = 0; i < 5; ++i) {
        record(globals, 0x0031, font);
    }
    // The sixteen style formats come first, so the two cell formats land at indexes 16 and 17,
    // which the cell records name.
    for (int i = 0; i < 16; ++i) {
        record(globals, 0x00E0, xf(0, true));
    }
    record(globals, 0x00E0, xf(0, false));  // 16: general
    record(globals, 0x00E0, xf(14, false)); // 17: a date
    // Each sheet entry starts with a 4-byte stream position that is unknown until the globals are
    // complete. offsetPositions keeps where that position lies: four bytes past the record's
    // header.
    std::vector<std::size_t> offsetPositions;
    for (const XlsSheet& sheet : sheets) {
        Bytes body;
        put32(body, 0); // filled in below
        body.push_back(0);
        body.push_back(0);
        const std::u16string name = utf16(sheet.name);
        body.push_back(static_cast<std::uint8_t>(name.size()));
        body.push_back(1);
        for (const char16_t c : name) {
            put16(body, c);
        }
        offsetPositions.push_back(globals.size() + 4);
        record(globals, 0x0085, body);
    }
    // The shared list starts with two counts, both the number of distinct texts, then holds each
    // text as its length, the two-byte flag and its units.
    Bytes sst;
    put32(sst, static_cast<std::uint32_t>(strings.size()));
    put32(sst, static_cast<std::uint32_t>(strings.size()));
    for (const std::u16string& text : strings) {
        put16(sst, static_cast<std::uint32_t>(text.size()));
        sst.push_back(1);
        for (const char16_t c : text) {
            put16(sst, c);
        }
    }
    // A list too long for one record body stops the writer, since the list is never split across
    // records.
    if (sst.size() > 8224) {
        throw std::runtime_error("the test workbook's texts are too long for one record");
    }
    record(globals, 0x00FC, sst);
    record(globals, 0x000A, {});

    // The globals' size is now final. Each sheet is appended and its entry is patched with the
    // position where the sheet starts; with 300 bytes of globals, the first sheet starts at 300.
    Bytes stream = globals;
    for (std::size_t i = 0; i < sheetStreams.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(stream.size());
        for (int b = 0; b < 4; ++b) {
            stream[offsetPositions[i] + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>((offset >> (8 * b)) & 0xFF);
        }
        stream.insert(stream.end(), sheetStreams[i].begin(), sheetStreams[i].end());
    }
    // Streams below 4096 bytes would live in the mini stream; keep it in ordinary sectors.
    if (stream.size() < 4096) {
        stream.resize(4096, 0);
    }
    return stream;
}

// Writes one 128-byte directory entry: the name in UTF-16 padded to 64 bytes, its byte length with
// the terminator, the type, the colour, no siblings, the child, zeroed class, state and times,
// then the first sector and the size.
void directoryEntry(Bytes& out, const std::u16string& name, std::uint8_t type, std::uint32_t child,
                    std::uint32_t start, std::uint32_t size) {
    const std::size_t begin = out.size();
    for (const char16_t c : name) {
        put16(out, c);
    }
    out.resize(begin + 64, 0);
    // For example, Workbook is 8 units and is stored as (8 + 1) * 2 = 18 bytes; an empty entry
    // stores 0.
    put16(out, name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
    out.push_back(type);
    out.push_back(1); // black
    put32(out, 0xFFFFFFFF);
    put32(out, 0xFFFFFFFF);
    put32(out, child);
    out.resize(out.size() + 16 + 4 + 8 + 8, 0); // class, state, times
    put32(out, start);
    put32(out, size);
    put32(out, 0);
}

} // namespace

// Lays out the file as the 512-byte header, then sector 0 for the FAT, sectors 1 to n for the
// stream and sector n + 1 for the directory.
void writeBiff8(const std::filesystem::path& file, const std::vector<XlsSheet>& sheets) {
    Bytes stream = workbookStream(sheets);
    // A 4096-byte stream takes 8 sectors, which places the directory at sector 9.
    const std::uint32_t streamSectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);
    // One FAT sector holds 128 four-byte entries, and these must cover the FAT, the stream and the
    // directory.
    if (streamSectors + 2 > 128) {
        throw std::runtime_error("the test workbook is too large");
    }
    // The stream is padded to whole sectors, and the directory records this padded size.
    stream.resize(static_cast<std::size_t>(streamSectors) * 512, 0);
    const std::uint32_t directorySector = 1 + streamSectors;
    constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
    constexpr std::uint32_t freeSector = 0xFFFFFFFF;

    Bytes header;
    for (const std::uint8_t b : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) {
        header.push_back(b);
    }
    header.resize(24, 0);
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 0x0009);
    put16(header, 0x0006);
    header.resize(header.size() + 6, 0);
    put32(header, 0);               // directory sectors (version 3)
    put32(header, 1);               // FAT sectors
    put32(header, directorySector); // first directory sector
    put32(header, 0);               // transaction signature
    put32(header, 4096);            // mini stream cutoff
    put32(header, endOfChain);      // first mini FAT sector
    put32(header, 0);
    put32(header, endOfChain); // first DIFAT sector
    put32(header, 0);
    put32(header, 0); // the FAT is sector 0
    // The header lists FAT sectors in 109 slots; only the first is used, and the rest mark free,
    // which fills the header to 512 bytes.
    for (int i = 1; i < 109; ++i) {
        put32(header, freeSector);
    }

    // Each FAT entry names the next sector of its chain: stream sector k points to k + 1, and the
    // last sector ends the chain.
    Bytes fat;
    put32(fat, 0xFFFFFFFD); // the FAT's own sector
    for (std::uint32_t sector = 1; sector <= streamSectors; ++sector) {
        put32(fat, sector == streamSectors ? endOfChain : sector + 1);
    }
    put32(fat, endOfChain); // the directory
    // Unused entries are marked free up to the sector's 512 bytes.
    while (fat.size() < 512) {
        put32(fat, freeSector);
    }

    // Four 128-byte entries fill the directory sector exactly: the root, whose child 1 is the
    // Workbook entry starting at sector 1, and two empty entries.
    Bytes directory;
    directoryEntry(directory, u"Root Entry", 5, 1, endOfChain, 0);
    directoryEntry(directory, u"Workbook", 2, 0xFFFFFFFF, 1,
                   static_cast<std::uint32_t>(stream.size()));
    directoryEntry(directory, u"", 0, 0xFFFFFFFF, 0, 0);
    directoryEntry(directory, u"", 0, 0xFFFFFFFF, 0, 0);

    // The parts are written in the order their sectors were numbered, so each sector lands at its
    // expected file offset.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const Bytes* part : {&header, &fat, &stream, &directory}) {
        out.write(reinterpret_cast<const char*>(part->data()),
                  static_cast<std::streamsize>(part->size()));
    }
    // A failed open or write is reported once, after all parts have been attempted.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace automation_test
