#pragma once

// Pop-up menus built from a "|" list of items. An item that is just "-" is a separator line;
// in front of an item's text "~" shows it disabled, "+" gives it a check mark and "-" a place
// for one (unchecked); "&" marks the accelerator. The menu answers the position of the item
// chosen, counting every item but the separators from 1, or 0 when it closed without a
// choice.

#include "runtime/ui/requests.h"

#include <string_view>
#include <vector>

namespace rt::ui {

std::vector<PopupItem> parsePopupItems(std::string_view items);

int popup(std::string_view items);

} // namespace rt::ui
