#pragma once

// UNOSPRIZNANJA: "Unos u evidenciju priznanja", the form of one award row: the donor (by
// number, or picked from the donor register), the state of the award with the date it was
// received, the note and the category (by number, or picked from the award categories).

#include "pattern/form_config.h"

void UNOSPRIZNANJA();

namespace donations {

pattern::FormConfig awardRowForm();

} // namespace donations
