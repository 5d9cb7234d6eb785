// REPORTPREVIEW: the preview window's loop, the choice of what prints, and the archive of
// the page shown.

#include "services/preview/report_preview.h"

#include "runtime/core/thread.h"
#include "runtime/data/local_path.h"
#include "runtime/report/printer.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/standard_dialogs.h"
#include "services/datamodel/datamodel_files.h"
#include "services/desktop/kept_printer.h"
#include "services/preview/preview_window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace services::preview {

using rt::ui::EventKind;
namespace key = rt::ui::key;

// pages_ is rebuilt from the listed 1-based page numbers in their order, and the pages not listed
// go with the old vector.
void Preview::chooseFromQueue(const std::vector<int>& keep) {
    std::vector<rt::report::Page> kept;
    for (const int page : keep) {
        kept.push_back(std::move(pages_.at(static_cast<std::size_t>(page - 1))));
    }
    pages_ = std::move(kept);
}

void Preview::printCurrentPage() {
    // Only the page shown stays in the queue, and the window closes with the print answer.
    chooseFromQueue({CURRENTPAGE});
    RETURNVALUE = true;
    window_->close();
}

void Preview::printRange() {
    // The range is kept in R_ODSTRANICE and R_DOSTRANICE, so asking again starts from the last
    // range.
    services::askPrintRange(R_ODSTRANICE, R_DOSTRANICE);
    chooseFromQueue(services::pagesLeftByRange(IMAGECOUNT, R_ODSTRANICE, R_DOSTRANICE));
    RETURNVALUE = true;
    window_->close();
}

// Keeps the picture of the page shown (in the thumbnail view the first thumbnail's page).
void Preview::archivePage() {
    // The record buffer is cleared, its first blob takes the page's PNG at archiveDotsPerInch, and
    // add stores it as a new record.
    SOMEFILE.clear();
    SOMEFILE.blob(0) =
        services::pagePng(pages_.at(static_cast<std::size_t>(CURRENTPAGE - 1)), archiveDotsPerInch);
    SOMEFILE.add();
}

void Preview::printerSetup() {
    services::choosePrinter("Podesavanje printera");
}

// The queue stays whole; RETURNVALUE makes run answer true after the loop ends.
void Preview::printAll() {
    RETURNVALUE = true;
    window_->close();
}

void Preview::leave() {
    window_->close();
}

void Preview::jumpToPage() {
    // On cancel PREVIEW_JUMPTOPAGE returns the current page, so refresh redraws the same view.
    CURRENTPAGE = PREVIEW_JUMPTOPAGE(CURRENTPAGE, IMAGECOUNT);
    refresh();
}

void Preview::changeDisplay() {
    PREVIEW_SELECTDISPLAY(PAGESACROSS, PAGESDOWN);
    refresh();
}

bool Preview::run() {
    declare();
    // Events are handled until nextEvent yields nothing, which is how a close ends run.
    while (const auto event = window_->nextEvent()) {
        handle(*event);
    }
    return RETURNVALUE;
}

void Preview::handle(const rt::ui::Event& event) {
    switch (event.kind) {
    // Opening runs the window's first setup, and each resize redraws everything for the new size.
    case EventKind::OpenWindow:
        opening();
        break;
    case EventKind::Sized:
        refresh();
        break;
    case EventKind::AlertKey:
        alertKey(event.key, event.control);
        break;
    // A spin's new value shows at once; other selections are ignored.
    case EventKind::NewSelection:
        if (isSpin(event.control)) {
            spinChanged(event.control);
        }
        break;
    // A rejected spin entry is clamped to its range rather than dropped.
    case EventKind::Rejected:
        if (isSpin(event.control)) {
            spinRejected(event.control, event.value);
        }
        break;
    case EventKind::Accepted:
        accepted(event.control);
        break;
    default:
        break;
    }
}

void Preview::alertKey(int code, int control) {
    if (code == key::pgUp) {
        previous();
    } else if (code == key::pgDn) {
        next();
    } else if (code == key::mouseLeft) {
        clickOn(control);
    }
}

bool Preview::isSpin(int control) {
    return control == CURRENTPAGE_SPIN || control == PAGESACROSS_SPIN || control == PAGESDOWN_SPIN;
}

// A new page number shows that page; a new size of the grid of thumbnails ends the zoom.
void Preview::spinChanged(int control) {
    if (control == PAGESACROSS_SPIN || control == PAGESDOWN_SPIN) {
        zoom_ = Zoom::None;
    }
    refresh();
}

void Preview::accepted(int control) {
    struct Command {
        int control;
        void (Preview::*act)();
    };
    // The menu's items and the buttons below the pages that do the same share a command.
    static constexpr std::array<Command, 15> commands{{
        {PRINTSETUP, &Preview::printerSetup},
        {PRINT, &Preview::printAll},
        {PRINTBUTTON, &Preview::printAll},
        {PRINTTSTRANICE, &Preview::printCurrentPage},
        {ISPISSTRANICE, &Preview::printCurrentPage},
        {PRINTISPISODDO, &Preview::printRange},
        {ISPISODDO, &Preview::printRange},
        {ARHIVA, &Preview::archivePage},
        {EXIT, &Preview::leave},
        {EXITBUTTON, &Preview::leave},
        {NEXT, &Preview::next},
        {PREVIOUS, &Preview::previous},
        {JUMP, &Preview::jumpToPage},
        {CHANGEDISPLAY, &Preview::changeDisplay},
        {ZOOMBUTTON, &Preview::zoomPopup},
    }};
    // Unlisted controls fall through to the spin and zoom-item checks below.
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.control == control; });
    if (command != commands.end()) {
        (this->*command->act)();
    } else if (isSpin(control)) {
        spinChanged(control);
    } else if (control >= ZOOMNOZOOM && control <= ZOOM300) {
        // ZOOMNOZOOM to ZOOM300 follow Zoom's order, so the offset is the enum value: ZOOM50 gives
        // Percent50.
        setZoom(static_cast<Zoom>(control - ZOOMNOZOOM));
    }
}

} // namespace services::preview

namespace {

// The name of the next archive file: the date, the time, the process and a running number.
std::string newArchiveName() {
    // One counter serves every thread, so two previews started in the same second still get
    // different names.
    static std::atomic<int> lastNumber{0};
    const int numberInProcess = ++lastNumber;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local instead of the shared buffer that localtime uses.
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 15 characters, well inside the 32-byte buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return "SOMEFILE_" + std::string(stamp) + "_" + services::preview::number(::getpid()) + "_" +
           services::preview::number(numberInProcess);
}

// Each thread keeps its own last name, so previews on different threads never share an archive
// name.
thread_local std::string archiveName = "SOMEFILE";

} // namespace

void REPORTPREVIEW(std::vector<rt::report::Page>& pages) {
    // An empty queue opens no window and answers 2, as leaving would.
    if (pages.empty()) {
        rt::GLOBALRESPONSE = 2;
        return;
    }
    // The name is made before the window, so this preview's archive is a new file.
    archiveName = newArchiveName();
    services::preview::Preview preview(pages);
    rt::GLOBALRESPONSE = preview.run() ? 1 : 2;
    // An archive in which the user kept nothing is not left behind in the folder.
    if (SOMEFILE.isOpen() && SOMEFILE.records() == 0) {
        SOMEFILE.close();
        // The error_code overload keeps a failed removal, such as a file already gone, from
        // throwing.
        std::error_code ignored;
        std::filesystem::remove(rt::data::nativeFilePath(archiveName), ignored);
    }
}

namespace services {

const std::string& previewArchiveName() {
    return archiveName;
}

} // namespace services
