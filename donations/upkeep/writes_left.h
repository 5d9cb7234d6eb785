#pragma once

// The lines that a batch job's result adds for the writes it could not do: the rows known not
// written (deleted) and, apart from them, the rows whose reply was lost while the server could
// not be asked, each part with its count and its first row with the reason; a lost server
// ended the job, and the rows after were not looked at.
//
//   "Obrisano 2 davatelja" + writesLeft(failed, deleting, "davatelja", "prvi")
//   -> "Obrisano 2 davatelja|Nije obrisano 1 davatelja; prvi: Babić Marko (3), brisanje
//       davatelja: donors are kept (1644)"

#include "services/messages/failed_writes.h"

#include <string>
#include <string_view>

namespace donations {

// How a job's failed writes are told (cp1250): "Nije obrisano ", "Nije poznato je li
// obrisano: ".
struct WritesLeftTitles {
    std::string notDone;
    std::string notKnown;
};

// A job that deletes rows, one that writes them.
WritesLeftTitles deleting();
WritesLeftTitles writing();

// Nothing when every write was done. `rows` is the rows' word with the count ("davatelja"),
// `first` the word for the first of them ("prvi", "prva", "prvo").
std::string writesLeft(const services::FailedWrites& failed, const WritesLeftTitles& titles,
                       std::string_view rows, std::string_view first);

} // namespace donations
