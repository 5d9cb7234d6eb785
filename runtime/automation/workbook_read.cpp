/*
 * Picks a workbook reader from the file's first bytes, and maps the file format's alignment words
 * to the spreadsheet's alignment numbers. readWorkbook opens the file only to read up to eight
 * bytes, closes it, then passes the path to the chosen reader.
 */
#include "runtime/automation/dispatch.h"
#include "runtime/automation/workbook_files.h"
#include "runtime/core/cp1250.h"

#include <fstream>

namespace rt::automation {

Workbook readWorkbook(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AutomationError("Cannot open the file \"" + rt::utf8ToCp1250(file.string()) + "\"");
    }
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = in.gcount();
    in.close();
    // A zip signature selects the .xlsx reader and a full eight-byte head with the compound-file
    // start selects the .xls reader; anything else, including an empty file, is read as
    // comma-separated text.
    if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) {
        return readXlsx(file);
    }
    if (got == 8 && head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11 && head[3] == 0xE0) {
        return readXls(file);
    }
    return readCsv(file);
}

int horizontalFromWord(std::string_view word) {
    if (word == "left") {
        return -4131;
    }
    if (word == "center") {
        return -4108;
    }
    if (word == "right") {
        return -4152;
    }
    if (word == "justify") {
        return -4130;
    }
    if (word == "fill") {
        return 5;
    }
    if (word == "centerContinuous") {
        return 7;
    }
    if (word == "distributed") {
        return -4117;
    }
    // Unknown or empty words give 1 here, while in verticalFromWord they fall back to -4107.
    return 1;
}

int verticalFromWord(std::string_view word) {
    if (word == "top") {
        return -4160;
    }
    if (word == "center") {
        return -4108;
    }
    if (word == "justify") {
        return -4130;
    }
    if (word == "distributed") {
        return -4117;
    }
    return -4107;
}

} // namespace rt::automation
