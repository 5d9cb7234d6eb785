#pragma once

// ODABIRPODATKA: the small pick list "Odabir podataka za prikaz" over the entries that the
// caller put into QODABIR (settlements or organisations). "Odabir" hands the chosen entry's
// number back in GLO:IDPREBIVALISTA (GLO:METODA 1) or GLO:IDORGANIZACIJE (GLO:METODA 2) and
// closes the window; closing it otherwise leaves both as they were. Runs modally on the
// caller's thread; the answer in rt::GLOBALRESPONSE is 2 either way.

void ODABIRPODATKA();
