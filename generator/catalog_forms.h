#pragma once

// The record forms of the two catalogues, called by the lists of the schema browser with the
// request in GLOBALREQUEST (1 insert, 2 change, 3 delete), and the procedures that write and
// delete a catalogue row inside a transaction. Neither catalogue has children: a table row
// deleted leaves the rows of its columns in POLJA.

#include <cstdint>

namespace generator {

void UnosTablice();
void UnosPolja();

std::int32_t RIUPDATE_TABLICE(std::uint8_t fromForm);
std::int32_t RIDELETE_TABLICE();
void RISNAP_TABLICE();
std::int32_t RIUPDATE_POLJA(std::uint8_t fromForm);
std::int32_t RIDELETE_POLJA();
void RISNAP_POLJA();

} // namespace generator
