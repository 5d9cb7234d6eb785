// Writing documents as .docx: the main text with its tables, the page header and footer,
// character formats, paragraph alignment and the page set-up.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/docx_files.h"
#include "runtime/automation/zip_archive.h"
#include "runtime/core/cp1250.h"

#include <cmath>
#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace rt::automation {

namespace {

// Builds a .docx package from a WordDocument. writeDocx assembles the content types and
// relationships for the parts it writes, while mainPart, stylesPart and storyPart build the XML
// with pugixml, using literal w: and r: prefixes that startPart declares. addStory writes a story:
// it passes each stretch of consecutive cell paragraphs to addTable and every other paragraph to
// addParagraph. Each paragraph is split into runs of equal format index, and its text is converted
// from code page 1250 to UTF-8. The document's first format becomes the style defaults, and each
// run lists only where it departs from them; the package is written under a temporary name and
// then renamed over the target.
constexpr const char* mainNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Declared as xmlns:r on every part root, for the r:id of the header and footer references.
constexpr const char* relationNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Serialises without indentation or added line breaks, so no whitespace text nodes appear between
// elements.
std::string xmlText(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Keeps the low 24 bits as six uppercase hex digits: 0xFF8000 gives "FF8000". The buffer holds the
// six digits and the terminator.
std::string hexColour(std::uint32_t rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", rgb & 0xFFFFFF);
    return buffer;
}

// `base` is the document's first format, which stylesPart writes as the defaults. Font and size
// are written only when they differ from it; bold, italic and underline are written only when set.
void addRunProperties(pugi::xml_node run, const CharFormat& format, const CharFormat& base) {
    pugi::xml_node properties = run.append_child("w:rPr");
    if (format.font != base.font) {
        const std::string font = rt::cp1250ToUtf8(format.font);
        pugi::xml_node fonts = properties.append_child("w:rFonts");
        fonts.append_attribute("w:ascii") = font.c_str();
        fonts.append_attribute("w:hAnsi") = font.c_str();
        fonts.append_attribute("w:cs") = font.c_str();
    }
    if (format.bold) {
        properties.append_child("w:b");
    }
    if (format.italic) {
        properties.append_child("w:i");
    }
    if (format.underline != 0) {
        properties.append_child("w:u").append_attribute("w:val") =
            format.underline == 3 ? "double" : "single";
    }
    // A palette index wins over an explicit colour. The explicit colour is kept with its outer
    // bytes swapped, as the reader stores it, so 0x0000FF becomes "FF0000". An automatic colour
    // writes no element.
    if (format.colourIndex != 0) {
        properties.append_child("w:color").append_attribute("w:val") =
            hexColour(wordPaletteRgb(format.colourIndex)).c_str();
    } else if (format.colour != automaticColour) {
        const auto bgr = static_cast<std::uint32_t>(format.colour);
        const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        properties.append_child("w:color").append_attribute("w:val") = hexColour(rgb).c_str();
    }
    if (format.size != base.size) {
        // The size is written in half points, rounded: 10.5 points gives "21", for both sz and
        // szCs.
        const std::string halfPoints = std::to_string(std::lround(format.size * 2));
        properties.append_child("w:sz").append_attribute("w:val") = halfPoints.c_str();
        properties.append_child("w:szCs").append_attribute("w:val") = halfPoints.c_str();
    }
    // An empty rPr is removed, so plain runs carry no properties element.
    if (!properties.first_child()) {
        run.remove_child(properties);
    }
}

// Text between special characters collects in `pending` and goes out as one w:t with
// xml:space="preserve", so leading and trailing spaces survive. "a\tb" becomes w:t "a", w:tab, w:t
// "b". '\v' and '\f' undo the reader's mapping of breaks.
void addRunText(pugi::xml_node run, const std::string& text) {
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) {
            pugi::xml_node t = run.append_child("w:t");
            t.append_attribute("xml:space") = "preserve";
            t.text().set(rt::cp1250ToUtf8(pending).c_str());
            pending.clear();
        }
    };
    for (const char c : text) {
        if (c == '\t') {
            flush();
            run.append_child("w:tab");
        } else if (c == '\v') {
            flush();
            run.append_child("w:br");
        } else if (c == '\f') {
            flush();
            run.append_child("w:br").append_attribute("w:type") = "page";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            continue; // other control characters have no place in the file
        } else {
            pending += c;
        }
    }
    flush();
}

// Alignment 0 writes no pPr, and 1 to 3 map to center, right and both. Any value outside 0 to 3 is
// written as an explicit "left".
void addParagraph(pugi::xml_node parent, const Paragraph& paragraph,
                  const std::vector<CharFormat>& formats) {
    pugi::xml_node p = parent.append_child("w:p");
    if (paragraph.alignment != 0) {
        static const char* const words[] = {"left", "center", "right", "both"};
        const int alignment =
            paragraph.alignment >= 0 && paragraph.alignment <= 3 ? paragraph.alignment : 0;
        p.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = words[alignment];
    }
    // Consecutive bytes with the same format index form one run: text "abc" with formats {1, 1, 2}
    // gives the runs "ab" and "c". paragraph.formats must be at least as long as the text.
    std::size_t start = 0;
    while (start < paragraph.text.size()) {
        std::size_t end = start + 1;
        while (end < paragraph.text.size() && paragraph.formats[end] == paragraph.formats[start]) {
            ++end;
        }
        // at() throws std::out_of_range for an index past the end of the document's formats.
        const CharFormat& format = formats.at(paragraph.formats[start]);
        pugi::xml_node runParent = p;
        // Each run with a merge-field name sits in its own fldSimple, whose instruction "
        // MERGEFIELD name " the reader parses back. The run's text becomes the field's shown
        // result.
        if (!format.mergeField.empty()) {
            runParent = p.append_child("w:fldSimple");
            const std::string instruction =
                " MERGEFIELD " + rt::cp1250ToUtf8(format.mergeField) + " ";
            runParent.append_attribute("w:instr") = instruction.c_str();
        }
        pugi::xml_node run = runParent.append_child("w:r");
        addRunProperties(run, format, formats.front());
        addRunText(run, paragraph.text.substr(start, end - start));
        start = end;
    }
}

// Declared here because textWidthPoints uses it before its definition below.
void paperTwips(int paperSize, long& width, long& height);

// The width between the margins of the document's paper, as it lies.
double textWidthPoints(const WordDocument& document) {
    long width = 0;
    long height = 0;
    // Width and height come in twips and are divided by 20 to give points. For A4 portrait with
    // 72-point side margins: 11906 / 20 = 595.3, and 595.3 - 144 = 451.3.
    paperTwips(document.page.paperSize, width, height);
    const bool landscape = document.page.orientation == 1;
    const double paperWidth = static_cast<double>(landscape ? height : width) / 20;
    // The result never falls below 72 points, even when the margins take up the whole paper width.
    return std::max(72.0, paperWidth - document.page.leftMargin - document.page.rightMargin);
}

// Every table gets the same thin single border on all outer and inner edges.
void addBorders(pugi::xml_node properties) {
    pugi::xml_node borders = properties.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node border = borders.append_child(side);
        border.append_attribute("w:val") = "single";
        border.append_attribute("w:sz") = "4";
        border.append_attribute("w:space") = "0";
        border.append_attribute("w:color") = "auto";
    }
}

// Paragraphs of one table, from `first` on; answers the index after the table.
std::size_t addTable(pugi::xml_node body, const WordDocument& document, const Story& story,
                     std::size_t first) {
    // Requires paragraphs[first] to have a cell. The table runs on while consecutive paragraphs
    // carry the same table number. Rows and columns are the largest row and column plus one, so a
    // cell that appears only once still sizes the grid.
    const int table = story.paragraphs[first].cell->table;
    std::size_t last = first;
    int rows = 0;
    int columns = 0;
    while (last < story.paragraphs.size() && story.paragraphs[last].cell &&
           story.paragraphs[last].cell->table == table) {
        rows = std::max(rows, story.paragraphs[last].cell->row + 1);
        columns = std::max(columns, story.paragraphs[last].cell->column + 1);
        ++last;
    }
    // autoFit is read only for a table number inside document.tables; any other table is written
    // with a fixed layout.
    const bool autoFit = table >= 0 && static_cast<std::size_t>(table) < document.tables.size() &&
                         document.tables[static_cast<std::size_t>(table)].autoFit;
    // Columns share the text width equally, in twips: 451.3 points over 3 columns gives
    // lround(9026 / 3) = 3009. max keeps the divisor at least 1.
    const long columnTwips = std::lround(textWidthPoints(document) * 20 / std::max(columns, 1));

    pugi::xml_node tbl = body.append_child("w:tbl");
    pugi::xml_node properties = tbl.append_child("w:tblPr");
    pugi::xml_node width = properties.append_child("w:tblW");
    width.append_attribute("w:w") = "0";
    width.append_attribute("w:type") = "auto";
    addBorders(properties);
    properties.append_child("w:tblLayout").append_attribute("w:type") =
        autoFit ? "autofit" : "fixed";
    pugi::xml_node grid = tbl.append_child("w:tblGrid");
    for (int column = 0; column < columns; ++column) {
        grid.append_child("w:gridCol").append_attribute("w:w") =
            std::to_string(columnTwips).c_str();
    }
    // Cells are written for every row and column of the grid, in order. Each cell scans the whole
    // range for its paragraphs, so paragraphs keep their story order within a cell, and grid
    // places that no paragraph names become empty cells.
    for (int row = 0; row < rows; ++row) {
        pugi::xml_node tr = tbl.append_child("w:tr");
        for (int column = 0; column < columns; ++column) {
            pugi::xml_node tc = tr.append_child("w:tc");
            pugi::xml_node cellWidth = tc.append_child("w:tcPr").append_child("w:tcW");
            cellWidth.append_attribute("w:w") = std::to_string(columnTwips).c_str();
            cellWidth.append_attribute("w:type") = "dxa";
            bool any = false;
            for (std::size_t index = first; index < last; ++index) {
                const CellPlace& place = *story.paragraphs[index].cell;
                if (place.row == row && place.column == column) {
                    addParagraph(tc, story.paragraphs[index], document.formats);
                    any = true;
                }
            }
            // An empty w:p gives every cell a paragraph, which the format requires of each cell.
            if (!any) {
                tc.append_child("w:p");
            }
        }
    }
    return last;
}

// A table is written where its first cell paragraph stands, and the index then jumps past all of
// its paragraphs.
void addStory(pugi::xml_node parent, const WordDocument& document, const Story& story) {
    std::size_t index = 0;
    bool endsWithTable = false;
    while (index < story.paragraphs.size()) {
        if (story.paragraphs[index].cell) {
            index = addTable(parent, document, story, index);
            endsWithTable = true;
        } else {
            addParagraph(parent, story.paragraphs[index], document.formats);
            ++index;
            endsWithTable = false;
        }
    }
    // After a closing table an empty paragraph is added, so the story ends with a paragraph, both
    // before sectPr in the body and at the end of a header or footer part.
    if (endsWithTable) {
        parent.append_child("w:p");
    }
}

// pugixml does not resolve namespaces, so the prefixes in element names are plain text, given
// their meaning by these two declarations.
pugi::xml_node startPart(pugi::xml_document& document, const char* root) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node node = document.append_child(root);
    node.append_attribute("xmlns:w") = mainNamespace;
    node.append_attribute("xmlns:r") = relationNamespace;
    return node;
}

// Writes a header or footer part; only the root name (w:hdr or w:ftr) differs between the two.
std::string storyPart(const WordDocument& document, StoryKind kind, const char* root) {
    pugi::xml_document xml;
    addStory(startPart(xml, root), document, document.story(kind));
    return xmlText(xml);
}

// Paper sizes in twips, portrait. The codes match the ones readPage picks from the shorter side,
// and any other code, 7 included, falls to A4.
void paperTwips(int paperSize, long& width, long& height) {
    switch (paperSize) {
    case 2: // letter
        width = 12240;
        height = 15840;
        break;
    case 4: // legal
        width = 12240;
        height = 20160;
        break;
    case 6: // A3
        width = 16838;
        height = 23811;
        break;
    case 9: // A5
        width = 8391;
        height = 11906;
        break;
    default: // A4
        width = 11906;
        height = 16838;
        break;
    }
}

// `header` and `footer` say whether those parts exist. Their r:id values must match the
// relationship ids that writeDocx writes.
std::string mainPart(const WordDocument& document, bool header, bool footer) {
    pugi::xml_document xml;
    pugi::xml_node root = startPart(xml, "w:document");
    pugi::xml_node body = root.append_child("w:body");
    addStory(body, document, document.story(StoryKind::main));
    // sectPr is appended after the story as the body's last child, which is where readDocx looks
    // for it.
    pugi::xml_node section = body.append_child("w:sectPr");
    if (header) {
        pugi::xml_node reference = section.append_child("w:headerReference");
        reference.append_attribute("w:type") = "default";
        reference.append_attribute("r:id") = "rIdHeader";
    }
    if (footer) {
        pugi::xml_node reference = section.append_child("w:footerReference");
        reference.append_attribute("w:type") = "default";
        reference.append_attribute("r:id") = "rIdFooter";
    }
    long width = 0;
    long height = 0;
    paperTwips(document.page.paperSize, width, height);
    pugi::xml_node size = section.append_child("w:pgSz");
    // Landscape swaps width and height. readPage uses the shorter side, so the paper size reads
    // back the same.
    if (document.page.orientation == 1) {
        size.append_attribute("w:w") = std::to_string(height).c_str();
        size.append_attribute("w:h") = std::to_string(width).c_str();
        size.append_attribute("w:orient") = "landscape";
    } else {
        size.append_attribute("w:w") = std::to_string(width).c_str();
        size.append_attribute("w:h") = std::to_string(height).c_str();
    }
    pugi::xml_node margins = section.append_child("w:pgMar");
    // Converts points to twips, rounded: 72 points gives "1440".
    auto twips = [](double points) { return std::to_string(std::lround(points * 20)); };
    margins.append_attribute("w:top") = twips(document.page.topMargin).c_str();
    margins.append_attribute("w:right") = twips(document.page.rightMargin).c_str();
    margins.append_attribute("w:bottom") = twips(document.page.bottomMargin).c_str();
    margins.append_attribute("w:left") = twips(document.page.leftMargin).c_str();
    // The header and footer distances and the gutter are fixed values; the document keeps no
    // setting for them.
    margins.append_attribute("w:header") = "708";
    margins.append_attribute("w:footer") = "708";
    margins.append_attribute("w:gutter") = "0";
    return xmlText(xml);
}

// readDefaults reads these defaults back into formats.front(), so the base font and size survive a
// round trip, and runs list only their differences.
std::string stylesPart(const CharFormat& base) {
    pugi::xml_document xml;
    pugi::xml_node root = startPart(xml, "w:styles");
    pugi::xml_node defaults = root.append_child("w:docDefaults");
    pugi::xml_node runDefaults = defaults.append_child("w:rPrDefault").append_child("w:rPr");
    const std::string font = rt::cp1250ToUtf8(base.font);
    pugi::xml_node fonts = runDefaults.append_child("w:rFonts");
    fonts.append_attribute("w:ascii") = font.c_str();
    fonts.append_attribute("w:hAnsi") = font.c_str();
    fonts.append_attribute("w:cs") = font.c_str();
    const std::string halfPoints = std::to_string(std::lround(base.size * 2));
    runDefaults.append_child("w:sz").append_attribute("w:val") = halfPoints.c_str();
    runDefaults.append_child("w:szCs").append_attribute("w:val") = halfPoints.c_str();
    runDefaults.append_child("w:lang").append_attribute("w:val") = "hr-HR";
    // The paragraph defaults and the Normal style are fixed and are not taken from the document.
    pugi::xml_node spacing =
        defaults.append_child("w:pPrDefault").append_child("w:pPr").append_child("w:spacing");
    spacing.append_attribute("w:after") = "0";
    spacing.append_attribute("w:line") = "240";
    spacing.append_attribute("w:lineRule") = "auto";
    pugi::xml_node normal = root.append_child("w:style");
    normal.append_attribute("w:type") = "paragraph";
    normal.append_attribute("w:default") = "1";
    normal.append_attribute("w:styleId") = "Normal";
    normal.append_child("w:name").append_attribute("w:val") = "Normal";
    return xmlText(xml);
}

// Left open: writeDocx appends the header and footer overrides and the closing </Types>.
const char* const contentTypesHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";

// Package-level relationships to the main part and to the core properties, the same in every file.
const char* const packageRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// Fixed core properties, written into every file.
const char* const coreProperties =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<cp:coreProperties "
    "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>vomar</dc:creator>"
    "</cp:coreProperties>";

} // namespace

std::uint32_t wordPaletteRgb(int index) {
    // The table holds 0xRRGGBB values, the form that hexColour writes directly, not the swapped
    // form kept in CharFormat::colour.
    static const std::uint32_t palette[] = {
        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
        0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
    return index >= 1 && index <= 16 ? palette[index - 1] : 0;
}

void writeDocx(const WordDocument& document, const std::filesystem::path& file) {
    // A header or footer part, with its content type and relationship, is written only for a story
    // that is not empty.
    const bool header = !document.story(StoryKind::header).empty();
    const bool footer = !document.story(StoryKind::footer).empty();
    std::string contentTypes = contentTypesHead;
    // Targets are relative to word/, the folder of document.xml; readDocx resolves them the same
    // way.
    std::string relations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>";
    if (header) {
        contentTypes += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
        relations += "<Relationship Id=\"rIdHeader\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>";
    }
    if (footer) {
        contentTypes += "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>";
        relations += "<Relationship Id=\"rIdFooter\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/footer\" Target=\"footer1.xml\"/>";
    }
    contentTypes += "</Types>";
    relations += "</Relationships>";

    // The temporary file is hidden and sits in the same directory, on the same file system, so the
    // rename replaces the target in one step.
    const std::filesystem::path partial =
        file.parent_path() / ("." + file.filename().string() + ".partial");
    {
        // The enclosing scope destroys the ZipWriter before the rename, after close() has finished
        // the archive on disk.
        ZipWriter zip(partial);
        zip.add("[Content_Types].xml", contentTypes);
        zip.add("_rels/.rels", packageRelations);
        zip.add("docProps/core.xml", coreProperties);
        zip.add("word/_rels/document.xml.rels", relations);
        zip.add("word/document.xml", mainPart(document, header, footer));
        zip.add("word/styles.xml", stylesPart(document.formats.front()));
        if (header) {
            zip.add("word/header1.xml", storyPart(document, StoryKind::header, "w:hdr"));
        }
        if (footer) {
            zip.add("word/footer1.xml", storyPart(document, StoryKind::footer, "w:ftr"));
        }
        zip.close();
    }
    std::error_code error;
    // Renaming puts a new file under the name, so its device and inode differ from those of the
    // file it replaces. On failure the partial file is removed and the target stays as it was.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw AutomationError("Cannot save the document as \"" + rt::utf8ToCp1250(file.string()) +
                              "\"");
    }
}

} // namespace rt::automation
