#pragma once

// The margins of a page set-up by the names of automation (TopMargin, BottomMargin,
// LeftMargin, RightMargin), alike for a sheet's page and a document's page.

#include <string_view>

namespace rt::automation {

// The margin named `name` (in lower case), or nullptr when it names none.
template <typename PageSetup>
auto pageMargin(PageSetup& page, std::string_view name) -> decltype(&page.topMargin) {
    if (name == "topmargin") {
        return &page.topMargin;
    }
    if (name == "bottommargin") {
        return &page.bottomMargin;
    }
    if (name == "leftmargin") {
        return &page.leftMargin;
    }
    if (name == "rightmargin") {
        return &page.rightMargin;
    }
    return nullptr;
}

} // namespace rt::automation
