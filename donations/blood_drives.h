#pragma once

// Blood drives (table AKCIJE):
//
// - AKCIJE: the list "Pregled datoteke: Akcije". The main frame's button "Akcije" starts it
//   on a thread of its own; forms call it as a pick list (rt::GLOBALREQUEST 4, the current
//   drive in AKC:ID), after which the chosen drive stands in the AKCIJE record buffer. Every
//   move of its highlight puts that drive's number into GLO:IDAKCIJE. From the list the
//   drive's donations are processed ("Pregled i obrada akcije"), two drives are merged, and the
//   report menu opens on its "Akcije" section.
// - UNOSAKCIJA: the form of one drive, with the site lookup and the default time range of a
//   new drive (drive_defaults.h).

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void AKCIJE_BROWSE();
void UNOSAKCIJA();

namespace donations {

pattern::BrowseConfig driveList();
pattern::FormConfig driveForm();

} // namespace donations
