#pragma once

// The postcard print: one postcard per row of the queue DOPISNICE on pre-printed cards, the
// address side or the second side (the drive's place, days, times and note), on horizontal
// or vertical pages. Before every postcard each field's control is placed and styled by its
// attribute descriptor in a coordinate set of KORDINATEDOPISNICA, so that the print can be
// fitted to the cards without changing the reports.

#include "runtime/report/page.h"
#include "runtime/report/report.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace correspondence {

enum class PostcardSide : std::uint8_t { Address, Second };
enum class PostcardPage : std::uint8_t { Horizontal, Vertical };

struct PostcardVariant {
    PostcardSide side = PostcardSide::Address;
    PostcardPage page = PostcardPage::Horizontal;
};

// The field names of a side, in the order in which their descriptors are applied.
std::vector<std::string> postcardFields(PostcardSide side);

// The report of a variant as designed: the print area from the page's corner (8260 x 5865
// horizontal, 5865 x 8260 vertical), one detail band "detail" with a text control per field
// at its designed place, turned upwards on vertical pages.
rt::report::Layout postcardLayout(PostcardVariant variant);

// The report level of a set (KDO:REPORT): the report's font and background colour and the
// place and size of the detail band.
void applyReportDescriptor(rt::report::Report& report, const KordinatedopisnicaRecord& set);

// PODESIISPIS for every field of the side: place, justification and font of each control from
// its descriptor (a value not above 0 keeps the designed X, Y or width; no height gives 0).
void applyFieldDescriptors(rt::report::Report& report, PostcardSide side,
                           const KordinatedopisnicaRecord& set);

// The pages of the postcards (none for no rows). `step` runs after each postcard with the
// number printed so far; false from it cancels the run (no pages).
std::optional<std::vector<rt::report::Page>>
renderPostcards(PostcardVariant variant, const KordinatedopisnicaRecord& set,
                const std::vector<DopisniceRecord>& rows, int dotsPerInch = 0,
                const std::function<bool(std::size_t)>& step = {});

// The rows of the queue with a number from GLO_ODDOPISNICE to GLO_DODOPISNICE, by number. A
// view that cannot be opened shows standard message 36 and gives no rows; a read that fails
// shows standard message 35 and gives the rows read before it.
std::vector<DopisniceRecord> postcardsInRange();

// A whole print run with the set `XIDDOP`: progress window, preview, printer. Answers 1 in
// GLOBALRESPONSE when the run was completed, 2 when it was cancelled or had nothing to print.
void printPostcards(PostcardVariant variant, std::int32_t XIDDOP);

} // namespace correspondence

void ISPISDOPISNICE(std::int32_t XIDDOP);          // address side, horizontal
void ISPISDOPISNICE2(std::int32_t XIDDOP);         // second side, horizontal
void ISPISDOPISNICE_OKOMITO(std::int32_t XIDDOP);  // address side, vertical
void ISPISDOPISNICE2_OKOMITO(std::int32_t XIDDOP); // second side, vertical
