// Printing what the preview leaves to the current printer.

#include "runtime/core/cp1250.h"
#include "runtime/core/thread.h"
#include "runtime/report/printer.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/standard_dialogs.h"
#include "services/preview/report_preview.h"

namespace services {

bool printOnCurrentPrinter(const std::vector<rt::report::Page>& pages,
                           std::string_view documentName) {
    // An empty queue never reaches the printer and answers false.
    if (pages.empty()) {
        return false;
    }
    rt::report::PrinterChoice printer = rt::report::currentPrinter();
    if (printer.pdf && printer.pdfFile.empty()) {
        // A PDF printer chosen by name only: the user names the file.
        const auto file =
            rt::ui::fileDialog("Spremanje PDF datoteke", "PDF datoteke|*.pdf",
                               rt::ui::FileDialogMode::Save, std::string(documentName) + ".pdf");
        if (!file) {
            return false;
        }
        // The dialog answers in Windows-1250 and the printer's file path is kept in UTF-8, so the
        // name is converted here.
        printer.pdfFile = rt::cp1250ToUtf8(*file);
    }
    const rt::report::PrintResult result =
        rt::report::printPages(pages, rt::report::PageRange::all(), printer, documentName);
    // The whole queue goes as one job over every page; on failure the job's error text follows the
    // fixed message and the answer is false.
    if (!result) {
        rt::ui::message(rt::utf8ToCp1250("Ispis nije uspio.|" + result.error), "Ispis",
                        rt::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

bool previewAndPrint(std::vector<rt::report::Page>& pages, std::string_view documentName) {
    // Only a GLOBALRESPONSE of 1 means the user chose to print; pages then holds just the pages
    // left to print.
    REPORTPREVIEW(pages);
    if (rt::GLOBALRESPONSE != 1) {
        return false;
    }
    return printOnCurrentPrinter(pages, documentName);
}

} // namespace services
