#pragma once

// REPORTPREVIEW: the preview of a rendered report. It shows the pages as thumbnails in a grid
// of up to 10 x 10 or one page zoomed (page width, 50 to 300 per cent), pages and jumps
// through them, and lets the user decide what prints: every page, the page shown or a range.
// It answers in GLOBALRESPONSE of the calling thread: 1 when the user chose to print (the
// queue then holds exactly the pages to print), 2 when the user left without printing (the
// queue is unchanged). The caller prints what is left:
//
//     auto pages = report.takePages();
//     services::previewAndPrint(pages, "Naljepnice");   // REPORTPREVIEW, then the printer
//
// The page shown (or the first thumbnail) can be kept in the preview's archive file, a
// SOMEFILE of its own for every preview (see previewArchiveName()).

#include "runtime/report/page.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void REPORTPREVIEW(std::vector<rt::report::Page>& pages);

// "Jump to a Report Page": the page to go to (currentpage when the user cancels).
std::int32_t PREVIEW_JUMPTOPAGE(std::int32_t currentpage, std::int32_t totalpages);

// "Change the Report Display": edits the two grid sizes in place (1 to 10 each).
void PREVIEW_SELECTDISPLAY(std::int32_t& pagesacross, std::int32_t& pagesdown);

namespace services {

// The window "Odaberi ispis od stranice do..": the first and the last page to print, each
// left as it was unless the user typed it.
void askPrintRange(std::int32_t& fromPage, std::int32_t& toPage);

// What a range print leaves of `pageCount` pages (numbers from 1), as the preview deletes the
// entries outside the range from its queue.
std::vector<int> pagesLeftByRange(int pageCount, std::int32_t fromPage, std::int32_t toPage);

// The name of the archive file that the last preview of this thread made ("SOMEFILE" when
// none ran yet). Each preview makes a new, empty one, named "SOMEFILE_" with the date, time,
// process and a running number, so that previews never empty each other's archive. It stays
// open for the thread after the preview; one in which the user kept no page is closed and
// removed when the preview closes.
const std::string& previewArchiveName();

// Shows the preview and, when the user chose to print, prints what is left of the pages to
// the current printer as one job named `documentName` (Windows-1250). A PDF printer without
// a file first asks where to write it. A failure is shown in a message. True when pages were
// printed.
bool previewAndPrint(std::vector<rt::report::Page>& pages, std::string_view documentName);

// Prints pages to the current printer as previewAndPrint does after the preview.
bool printOnCurrentPrinter(const std::vector<rt::report::Page>& pages,
                           std::string_view documentName);

} // namespace services
