#pragma once

// What a key does to a list, the same on every backend: in immediate mode it becomes a scroll
// event for the procedure; otherwise it moves the selection within the rows shown.

#include "runtime/ui/event.h"
#include "runtime/ui/list_model.h"

#include <optional>

namespace rt::ui {

// The scroll event of an immediate list for the key (Up, Down, PgUp, PgDn with or without
// Ctrl, Home, End); none for any other key.
std::optional<EventKind> immediateListScroll(int key);

// The row (1-based, within 1..rows) that the key selects in a list of `rows` rows showing
// `page` of them with `selected` selected; none for a key that does not move the selection.
std::optional<int> listRowAfterKey(int key, int selected, int rows, int page);

// The row (1-based) that a character typed on a closed drop list chooses: the first row after
// the selected one, going round, whose shown text begins with the character (letter case
// ignored), so that typing the same letter again goes on to the next such row; none when no
// row begins with it.
std::optional<int> dropListRowForCharacter(const ListState& list, char character);

} // namespace rt::ui
