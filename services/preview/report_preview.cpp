// REPORTPREVIEW: the preview window's loop, the choice of what prints, and the archive of
// the page shown.

#include "services/preview/report_preview.h"

#include "runtime/core/thread.h"
#include "runtime/data/local_path.h"
#include "runtime/report/printer.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/standard_dialogs.h"
#include "services/datamodel/datamodel_files.h"
#include "services/preview/preview_window.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace services::preview {

using rt::ui::EventKind;
namespace key = rt::ui::key;

void Preview::chooseFromQueue(const std::vector<int>& keep) {
    std::vector<rt::report::Page> kept;
    for (const int page : keep) {
        kept.push_back(std::move(pages_.at(static_cast<std::size_t>(page - 1))));
    }
    pages_ = std::move(kept);
}

void Preview::printCurrentPage() {
    chooseFromQueue({CURRENTPAGE});
    RETURNVALUE = true;
    window_->close();
}

void Preview::printRange() {
    services::askPrintRange(R_ODSTRANICE, R_DOSTRANICE);
    chooseFromQueue(services::pagesLeftByRange(IMAGECOUNT, R_ODSTRANICE, R_DOSTRANICE));
    RETURNVALUE = true;
    window_->close();
}

// Keeps the picture of the page shown (in the thumbnail view the first thumbnail's page).
void Preview::archivePage() {
    SOMEFILE.clear();
    SOMEFILE.blob(0) =
        services::pagePng(pages_.at(static_cast<std::size_t>(CURRENTPAGE - 1)), archiveDotsPerInch);
    SOMEFILE.add();
}

void Preview::printerSetup() {
    std::string printer = rt::report::currentPrinter().name;
    if (rt::ui::printerDialog("Podesavanje printera", printer)) {
        rt::report::setCurrentPrinter(rt::report::printerNamed(printer));
    }
}

bool Preview::run() {
    declare();
    Window& w = *window_;
    while (const auto event = w.nextEvent()) {
        const int control = event->control;
        switch (event->kind) {
        case EventKind::OpenWindow:
            opening();
            break;
        case EventKind::Sized:
            refresh();
            break;
        case EventKind::AlertKey:
            if (event->key == key::pgUp) {
                previous();
            } else if (event->key == key::pgDn) {
                next();
            } else if (event->key == key::mouseLeft) {
                clickOn(control);
            }
            break;
        case EventKind::NewSelection:
            if (control == PAGESACROSS_SPIN || control == PAGESDOWN_SPIN) {
                zoom_ = Zoom::None;
            }
            if (control == CURRENTPAGE_SPIN || control == PAGESACROSS_SPIN ||
                control == PAGESDOWN_SPIN) {
                refresh();
            }
            break;
        case EventKind::Rejected:
            if (control == CURRENTPAGE_SPIN || control == PAGESACROSS_SPIN ||
                control == PAGESDOWN_SPIN) {
                spinRejected(control, event->value);
            }
            break;
        case EventKind::Accepted:
            switch (control) {
            case CURRENTPAGE_SPIN:
                refresh();
                break;
            case PAGESACROSS_SPIN:
            case PAGESDOWN_SPIN:
                zoom_ = Zoom::None;
                refresh();
                break;
            case PRINTSETUP:
                printerSetup();
                break;
            case PRINT:
            case PRINTBUTTON:
                RETURNVALUE = true;
                w.close();
                break;
            case PRINTTSTRANICE:
            case ISPISSTRANICE:
                printCurrentPage();
                break;
            case PRINTISPISODDO:
            case ISPISODDO:
                printRange();
                break;
            case ARHIVA:
                archivePage();
                break;
            case EXIT:
            case EXITBUTTON:
                w.close();
                break;
            case NEXT:
                next();
                break;
            case PREVIOUS:
                previous();
                break;
            case JUMP:
                CURRENTPAGE = PREVIEW_JUMPTOPAGE(CURRENTPAGE, IMAGECOUNT);
                refresh();
                break;
            case CHANGEDISPLAY:
                PREVIEW_SELECTDISPLAY(PAGESACROSS, PAGESDOWN);
                refresh();
                break;
            case ZOOMBUTTON:
                zoomPopup();
                break;
            default:
                if (control >= ZOOMNOZOOM && control <= ZOOM300) {
                    setZoom(static_cast<Zoom>(control - ZOOMNOZOOM));
                }
                break;
            }
            break;
        default:
            break;
        }
    }
    return RETURNVALUE;
}

} // namespace services::preview

namespace {

// The name of the next archive file: the date, the time, the process and a running number.
std::string newArchiveName() {
    static std::atomic<int> lastNumber{0};
    const int numberInProcess = ++lastNumber;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return "SOMEFILE_" + std::string(stamp) + "_" + services::preview::number(::getpid()) + "_" +
           services::preview::number(numberInProcess);
}

thread_local std::string archiveName = "SOMEFILE";

} // namespace

void REPORTPREVIEW(std::vector<rt::report::Page>& pages) {
    if (pages.empty()) {
        rt::GLOBALRESPONSE = 2;
        return;
    }
    archiveName = newArchiveName();
    services::preview::Preview preview(pages);
    rt::GLOBALRESPONSE = preview.run() ? 1 : 2;
    // An archive in which the user kept nothing is not left behind in the folder.
    if (SOMEFILE.isOpen() && SOMEFILE.records() == 0) {
        SOMEFILE.close();
        std::error_code ignored;
        std::filesystem::remove(rt::data::nativeFilePath(archiveName), ignored);
    }
}

namespace services {

const std::string& previewArchiveName() {
    return archiveName;
}

} // namespace services
