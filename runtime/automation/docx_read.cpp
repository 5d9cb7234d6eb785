// Reading .docx documents: paragraphs with their character formats and alignment, tables
// (as paragraphs in cells), the default page header and footer, and the page set-up.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/document_path.h"
#include "runtime/automation/docx_files.h"
#include "runtime/automation/xml_parts.h"
#include "runtime/automation/zip_archive.h"
#include "runtime/core/cp1250.h"

#include <cstdlib>
#include <map>
#include <pugixml.hpp>

namespace rt::automation {

namespace {

using xml::attribute;
using xml::child;
using xml::localName;
using xml::parsePart;

// Turns the XML parts of a .docx package into a WordDocument. readDocx reads the run defaults from
// word/styles.xml first, because every run format is built on document.formats.front(); it then
// walks the body with a StoryReader, and finally finds the default header and footer through
// word/_rels/document.xml.rels and reads each with a fresh StoryReader. StoryReader flattens
// blocks into the story's list of paragraphs: table cells become ordinary paragraphs tagged with a
// CellPlace, and content controls and inline wrappers are entered. Run text is converted to code
// page 1250, with one interned format index per byte. Tabs and breaks become '\t', '\v' and '\f',
// which the writer turns back into elements.
bool isOn(const pugi::xml_node& node) {
    if (!node) {
        return false;
    }
    const pugi::xml_attribute value = attribute(node, "val");
    if (!value) {
        return true;
    }
    const std::string_view text = value.value();
    return text != "0" && text != "false" && text != "off";
}

// Starts from `base` and overrides only the properties that are present, so a run without rPr gets
// the document default unchanged. Sizes are stored in half points: sz val "24" gives 12.0. A
// missing val keeps the base size, because the fallback is the base size doubled.
CharFormat readRunFormat(const pugi::xml_node& properties, const CharFormat& base) {
    CharFormat format = base;
    if (!properties) {
        return format;
    }
    // Only the ascii font slot is read; the other script slots are ignored.
    if (auto fonts = child(properties, "rFonts")) {
        if (auto ascii = attribute(fonts, "ascii")) {
            format.font = rt::utf8ToCp1250(ascii.value());
        }
    }
    if (auto size = child(properties, "sz")) {
        format.size = attribute(size, "val").as_double(format.size * 2) / 2.0;
    }
    // A missing element leaves the base value, and a bare <w:b/> turns bold on. A val of "0",
    // "false" or "off" turns it off, so a run can undo bold taken from the defaults.
    if (auto bold = child(properties, "b")) {
        format.bold = isOn(bold);
    }
    if (auto italic = child(properties, "i")) {
        format.italic = isOn(italic);
    }
    if (auto underline = child(properties, "u")) {
        // Any kind other than "none" and "double", including a missing val, counts as single
        // underline (1).
        const std::string_view kind = attribute(underline, "val").value();
        format.underline = kind == "none" ? 0 : (kind == "double" ? 3 : 1);
    }
    if (auto colour = child(properties, "color")) {
        const std::string_view value = attribute(colour, "val").value();
        // The file stores RRGGBB, while the format keeps the outer bytes swapped: "FF0000" parses
        // to 0xFF0000 and is stored as 0x0000FF. Values of another length, such as "auto", leave
        // the base colour.
        if (value.size() == 6) {
            const unsigned long rgb = std::strtoul(std::string(value).c_str(), nullptr, 16);
            format.colour = static_cast<std::int64_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) |
                                                      ((rgb >> 16) & 0xFF));
        }
    }
    return format;
}

// Fills one Story from XML blocks. It shares document_ with the other readers, so format interning
// and table numbering run on across the main text, header and footer.
class StoryReader {
public:
    // Clearing here means each reader replaces the story's earlier content rather than appending
    // to it.
    StoryReader(WordDocument& document, Story& story) : document_(document), story_(story) {
        story_.paragraphs.clear();
    }

    // Reads only direct children: paragraphs, tables and block content controls. Anything else at
    // this level, such as sectPr, is skipped.
    void readBlocks(const pugi::xml_node& parent) {
        for (pugi::xml_node node : parent.children()) {
            const std::string_view name = localName(node);
            if (name == "p") {
                readParagraph(node, std::nullopt);
            } else if (name == "tbl") {
                readTable(node);
            } else if (name == "sdt") {
                readBlocks(child(node, "sdtContent"));
            }
        }
    }

    // Leaves at least one empty paragraph, so a story read from an empty body or part never ends
    // up with no paragraphs.
    void finish() {
        if (story_.paragraphs.empty()) {
            story_.paragraphs.emplace_back();
        }
    }

private:
    WordDocument& document_;
    Story& story_;

    // `cell` is nullopt for body paragraphs and set for paragraphs inside a table cell.
    void readParagraph(const pugi::xml_node& node, std::optional<CellPlace> cell) {
        Paragraph paragraph;
        paragraph.cell = cell;
        if (auto properties = child(node, "pPr")) {
            // A missing jc gives an empty value and thus 0; "left", "start" and unknown values
            // also give 0.
            const std::string_view jc = attribute(child(properties, "jc"), "val").value();
            paragraph.alignment = jc == "center"                       ? 1
                                  : jc == "right" || jc == "end"       ? 2
                                  : jc == "both" || jc == "distribute" ? 3
                                                                       : 0;
        }
        readInline(node, paragraph);
        story_.paragraphs.push_back(std::move(paragraph));
    }

    // Hyperlinks, insertions and smart tags are entered so that their runs' text is kept; other
    // inline elements are dropped.
    void readInline(const pugi::xml_node& parent, Paragraph& paragraph) {
        for (pugi::xml_node node : parent.children()) {
            const std::string_view name = localName(node);
            if (name == "r") {
                readRun(node, paragraph);
            } else if (name == "fldSimple") {
                readField(node, paragraph);
            } else if (name == "hyperlink" || name == "ins" || name == "smartTag") {
                readInline(node, paragraph);
            } else if (name == "sdt") {
                readInline(child(node, "sdtContent"), paragraph);
            }
        }
    }

    // A simple field: a mail-merge field keeps its name, any other shows its result.
    void readField(const pugi::xml_node& field, Paragraph& paragraph) {
        const std::string instruction = attribute(field, "instr").value();
        // "MERGEFIELD" has 10 characters, so the name starts at the first non-space after it. For
        // instr " MERGEFIELD Name \* MERGEFORMAT " the name is "Name". When no space follows the
        // name, end is npos and substr takes the rest of the string.
        const std::size_t keyword = instruction.find("MERGEFIELD");
        std::string name;
        if (keyword != std::string::npos) {
            const std::size_t start = instruction.find_first_not_of(' ', keyword + 10);
            const std::size_t end = instruction.find(' ', start);
            if (start != std::string::npos) {
                name = rt::utf8ToCp1250(instruction.substr(start, end - start));
            }
        }
        // The field's result runs are read as text. When a name was found, each run gets a format
        // carrying it, and the writer turns that format back into a field.
        for (pugi::xml_node run : field.children()) {
            if (localName(run) == "r") {
                readRun(run, paragraph, name);
            }
        }
    }

    void readRun(const pugi::xml_node& run, Paragraph& paragraph,
                 const std::string& mergeField = {}) {
        // Requires formats.front() to hold the document defaults already; readDefaults sets them
        // before any story is read.
        CharFormat runFormat = readRunFormat(child(run, "rPr"), document_.formats.front());
        runFormat.mergeField = mergeField;
        // intern yields a uint16 index into document_.formats. paragraph.formats gets one copy per
        // byte of text, so text and formats stay the same length.
        const std::uint16_t format = document_.intern(runFormat);
        auto append = [&](const std::string& text) {
            paragraph.text += text;
            paragraph.formats.insert(paragraph.formats.end(), text.size(), format);
        };
        for (pugi::xml_node node : run.children()) {
            const std::string_view name = localName(node);
            if (name == "t") {
                append(rt::utf8ToCp1250(node.text().get()));
            } else if (name == "tab") {
                append("\t");
            } else if (name == "br") {
                // A page break becomes '\f'. A break of any other type, or of no type, becomes
                // '\v'.
                append(std::string_view(attribute(node, "type").value()) == "page" ? "\f" : "\v");
            } else if (name == "cr") {
                append("\v");
            }
        }
    }

    void readTable(const pugi::xml_node& table) {
        // The table's number is its index in document_.tables, taken before the push. Tables in
        // the header and footer therefore number on from those of the main text.
        const int number = static_cast<int>(document_.tables.size());
        document_.tables.push_back({});
        int row = 0;
        for (pugi::xml_node tr : table.children()) {
            if (localName(tr) != "tr") {
                continue;
            }
            int column = 0;
            for (pugi::xml_node tc : tr.children()) {
                if (localName(tc) != "tc") {
                    continue;
                }
                // A cell without paragraphs still gets one empty paragraph with its place, so the
                // writer can rebuild the grid up to that cell.
                bool any = false;
                // Only paragraphs directly inside the cell are read; a table nested in a cell is
                // skipped.
                for (pugi::xml_node p : tc.children()) {
                    if (localName(p) == "p") {
                        readParagraph(p, CellPlace{number, row, column});
                        any = true;
                    }
                }
                if (!any) {
                    Paragraph empty;
                    empty.cell = CellPlace{number, row, column};
                    story_.paragraphs.push_back(std::move(empty));
                }
                ++column;
            }
            ++row;
        }
    }
};

// Without styles.xml, formats.front() stays as constructed. Otherwise the docDefaults run
// properties replace it, read on top of a default CharFormat rather than on top of the existing
// front.
void readDefaults(const ZipReader& zip, WordDocument& document) {
    const auto text = zip.read("word/styles.xml");
    if (!text) {
        return;
    }
    const pugi::xml_document styles = parsePart(*text, "word/styles.xml", "document");
    const pugi::xml_node run =
        child(child(child(styles.document_element(), "docDefaults"), "rPrDefault"), "rPr");
    document.formats.front() = readRunFormat(run, CharFormat{});
}

// Returns the part path of the first `kind` reference of type "default" whose id is in
// `relations`. References to first or even pages are ignored, and finding no match gives an empty
// string.
std::string relationTarget(const std::map<std::string, std::string>& relations,
                           const pugi::xml_node& section, std::string_view kind) {
    for (pugi::xml_node reference : section.children()) {
        if (localName(reference) == kind &&
            std::string_view(attribute(reference, "type").value()) == "default") {
            const auto found = relations.find(attribute(reference, "id").value());
            if (found != relations.end()) {
                return found->second;
            }
        }
    }
    return {};
}

// pgSz w and h are in twips. The paper size is chosen by the shorter side, so a landscape page,
// whose sides are swapped, maps to the same code. A short side of 12240 with a long side of 20160
// gives 4, and 12240 otherwise gives 2. Any side not listed, the A4 one included, gives 7, which
// paperTwips in the writer treats as A4.
void readPage(const pugi::xml_node& section, WordPageSetup& page) {
    if (auto size = child(section, "pgSz")) {
        const long width = attribute(size, "w").as_int();
        const long height = attribute(size, "h").as_int();
        // Only orient "landscape" sets the orientation; a missing attribute means portrait.
        page.orientation = std::string_view(attribute(size, "orient").value()) == "landscape";
        const long shortSide = std::min(width, height);
        page.paperSize = shortSide == 12240   ? (std::max(width, height) == 20160 ? 4 : 2)
                         : shortSide == 16838 ? 6
                         : shortSide == 8391  ? 9
                                              : 7;
    }
    if (auto margins = child(section, "pgMar")) {
        // Margins are in twentieths of a point: top="1440" gives 72 points. A missing attribute
        // keeps the current margin.
        page.topMargin = attribute(margins, "top").as_double(page.topMargin * 20) / 20.0;
        page.bottomMargin = attribute(margins, "bottom").as_double(page.bottomMargin * 20) / 20.0;
        page.leftMargin = attribute(margins, "left").as_double(page.leftMargin * 20) / 20.0;
        page.rightMargin = attribute(margins, "right").as_double(page.rightMargin * 20) / 20.0;
    }
}

} // namespace

WordDocument readDocx(const std::filesystem::path& file) {
    const ZipReader zip(file);
    const auto mainText = zip.read("word/document.xml");
    if (!mainText) {
        // Only a missing word/document.xml is checked here. The path in the message is converted
        // to code page 1250, like other text.
        throw AutomationError("The file \"" + rt::utf8ToCp1250(file.string()) +
                              "\" is no word-processor document");
    }
    WordDocument document;
    document.path = file;
    document.name = documentName(file);
    // Must run before the stories are read, as each run format is built on formats.front().
    readDefaults(zip, document);

    const pugi::xml_document xml = parsePart(*mainText, "word/document.xml", "document");
    const pugi::xml_node body = child(xml.document_element(), "body");
    StoryReader mainReader(document, document.story(StoryKind::main));
    mainReader.readBlocks(body);
    mainReader.finish();

    std::map<std::string, std::string> relations;
    // Without a relations file the map stays empty, and no header or footer is read.
    if (const auto relationText = zip.read("word/_rels/document.xml.rels")) {
        const pugi::xml_document relationXml =
            parsePart(*relationText, "document relations", "document");
        for (pugi::xml_node relation : relationXml.document_element().children()) {
            std::string target = relation.attribute("Target").value();
            // A target starting with '/' is package-absolute and loses the slash; any other target
            // is relative to word/. So "header1.xml" becomes "word/header1.xml", and
            // "/word/footer2.xml" becomes "word/footer2.xml".
            target = !target.empty() && target.front() == '/' ? target.substr(1) : "word/" + target;
            relations[relation.attribute("Id").value()] = target;
        }
    }
    // Only the body's own sectPr is read, so the header, footer and page set-up come from that
    // section.
    const pugi::xml_node section = child(body, "sectPr");
    readPage(section, document.page);
    const std::pair<const char*, StoryKind> parts[] = {{"headerReference", StoryKind::header},
                                                       {"footerReference", StoryKind::footer}};
    for (const auto& [kind, story] : parts) {
        const std::string target = relationTarget(relations, section, kind);
        if (target.empty()) {
            continue;
        }
        // A reference to a part the archive lacks is skipped silently, and that story keeps what
        // it held.
        if (const auto partText = zip.read(target)) {
            const pugi::xml_document part = parsePart(*partText, target, "document");
            StoryReader reader(document, document.story(story));
            reader.readBlocks(part.document_element());
            reader.finish();
        }
    }
    return document;
}

} // namespace rt::automation
