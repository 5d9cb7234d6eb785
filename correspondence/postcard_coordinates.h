#pragma once

// The coordinate sets of the postcard print (the local file KORDINAT): their list with the
// copy of a set, and the form of one set with the buttons that write descriptor texts.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"
#include "runtime/ui/geometry.h"

#include <string>

void KORDINATEISPISADOPISNICE();     // the list "Pregled koordinata ispisa dopisinica"
void UNOSKORDINATEISPISADOPISNICE(); // the form of one set

namespace correspondence {

pattern::BrowseConfig coordinateSetList();
pattern::FormConfig coordinateSetForm();

// The descriptor that the button "Report" writes into KDO:REPORT.
std::string reportTemplate();

// The example line that the button "Font" writes: TYPEFACE, FONTSIZE, FONTCOL and FONTSTYLE.
std::string fontItems(const rt::ui::FontSpec& font);

// Adds a copy of the set in the thread's KORDINATEDOPISNICA buffer under the number after the
// set added last; when another set holds that number, no copy is made and nothing is told.
// Returns what the user is told (Windows-1250) when the add failed otherwise; empty else.
std::string copyCoordinateSet();

} // namespace correspondence
