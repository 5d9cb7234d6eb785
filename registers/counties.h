#pragma once

// The two small code lists from which a settlement takes its municipality and county.
//
// - ZUPANIJE and OPCINE: the lists of counties and municipalities. The frame opens them from
//   its pop-up "Mjesta" on its own thread; the settlement form calls them as pick lists
//   (rt::GLOBALREQUEST 4), after which the chosen row stands in the ZUPANIJE or OPCINE record
//   buffer of its thread.
// - UNOSZUPANIJE and UNOSOPCINE: their forms, called by the lists.
// - DODAJZUPANIJE: the seed of the 21 counties, run by the login after every successful
//   login; a county whose code is taken already is left as it is.

#include "pattern/browse_config.h"
#include "pattern/form_config.h"

void ZUPANIJE_BROWSE();
void UNOSZUPANIJE();
void OPCINE_BROWSE();
void UNOSOPCINE();
void DODAJZUPANIJE();

namespace registers {

pattern::BrowseConfig countyList();
pattern::FormConfig countyForm();
pattern::BrowseConfig municipalityList();
pattern::FormConfig municipalityForm();

} // namespace registers
