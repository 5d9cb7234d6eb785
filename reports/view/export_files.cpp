/*
 * Turns a layout key into the file name of an export, finds the export's path in the working
 * folder or an existing template, and reports an export's outcome to the person. Every path comes
 * from the same cleaned name, so an export and its template share one base name with different
 * extensions.
 */
#include "reports/view/export_files.h"

#include "reports/view/report_rows.h"
#include "runtime/automation/desktop_opener.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"

#include <filesystem>

namespace reports {

namespace {

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string fileNameOfKey(std::string_view key) {
    std::string name(rt::trim(key));
    // Control characters and the characters that file names may not hold become '_': "a/b:c" gives
    // "a_b_c".
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // An empty name or one made only of dots gets "Ispis" in front: ".." gives "Ispis..".
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) {
        name.insert(0, "Ispis");
    }
    return name;
}

} // namespace

std::string exportFilePath(std::string_view key, std::string_view extension) {
    std::error_code error;
    // If the working folder cannot be read, the path is empty and the file name stands alone.
    return (std::filesystem::current_path(error) / (fileNameOfKey(key) + std::string(extension)))
        .string();
}

std::string exportTemplate(std::string_view key,
                           std::initializer_list<std::string_view> extensions) {
    // The extensions are tried in order, and the first template that exists as a regular file
    // wins; an empty string means none was found.
    for (const std::string_view extension : extensions) {
        const std::string path = templatePath(fileNameOfKey(key), extension);
        if (fileExists(path)) {
            return path;
        }
    }
    return {};
}

void tellExport(const ExportOutcome& outcome, std::string_view saved, std::string_view notSaved) {
    const std::string where = rt::utf8ToCp1250(" u datoteku:|") + rt::utf8ToCp1250(outcome.file);
    if (!outcome.saved()) {
        rt::ui::message(std::string(notSaved) + where + "|" + outcome.failure,
                        rt::utf8ToCp1250("Izvoz"), rt::ui::Icon::Exclamation);
        return;
    }
    // After a saved export no message appears when an office launcher is found; the message is
    // only for machines without one.
    if (!rt::automation::findOfficeLauncher().empty()) {
        return;
    }
    rt::ui::message(std::string(saved) + where +
                        rt::utf8ToCp1250("|Na ovom računalu nema programa koji bi je otvorio "
                                         "(npr. LibreOffice): otvorite je programom po izboru."),
                    rt::utf8ToCp1250("Izvoz"), rt::ui::Icon::Information);
}

} // namespace reports
