#pragma once

// The number fields of a donation that name a row of another table (donor, settlement,
// organisation, drive, site), as the donation forms look them up: 0 passes, a number without
// a row opens the table's list as a pick list.

#include "pattern/form.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace donations {

struct Lookup {
    const char* field;
    std::function<std::int32_t&()> value;
    std::function<bool()> read; // the row of the value into its buffer
    std::function<bool()> pick; // the pick list; true when a row was chosen
    std::function<std::int32_t()> picked;
};

// In the order of the form's fields.
std::vector<Lookup> lookups();

// False when the user gave up the pick (the focus is then on the field).
bool runLookup(pattern::Form& form, const Lookup& lookup);

// The drive list as a pick list, starting at the drive of the row; true when one was chosen
// (it then stands in the AKCIJE record buffer).
bool pickDrive();

} // namespace donations
