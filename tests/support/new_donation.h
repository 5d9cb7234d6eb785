#pragma once

// The new donation as the donation form holds it once the donor and the drive were taken: no
// number (the save gives it the next free one), the donor's names, sex and blood group, the drive,
// its day and the site, "Dao krv" yes, and "Za broj davanja" proposed from the donor's counts as
// they were read then. For the tests and benchmarks that save donations through the program's own
// routines.

#include "runtime/core/error.h"
#include "services/datamodel/datamodel_tables.h"

#include <cstdint>
#include <string_view>

struct NewDonation {
    std::int32_t donor = 0;
    std::int32_t drive = 0;
    std::int32_t day = 0; // the drive's day (a day number)
    std::int32_t site = 1;
    std::string_view siteName;
};

// Fills the buffer of EVIDENCIJA (and reads the donor into DAVATELJI's); false when the donor
// could not be read (rt::errorText() says why). Returns with the proposed number in
// EVIDENCIJA->BRDAVANJA.
inline bool fillNewDonation(const NewDonation& donation) {
    DAVATELJI.clear();
    DAVATELJI->ID = donation.donor;
    const bool read = DAVATELJI.get(DA_PRIMARY);
    EVIDENCIJA.clear();
    EVIDENCIJA->ID = 0;
    EVIDENCIJA->ID_DAVATELJA = donation.donor;
    EVIDENCIJA->PREZIME = DAVATELJI->PREZIME.view();
    EVIDENCIJA->IME = DAVATELJI->IME.view();
    EVIDENCIJA->SPOL = DAVATELJI->SPOL.view();
    EVIDENCIJA->KRVNAGRUPA = DAVATELJI->KRVNAGRUPA.view();
    EVIDENCIJA->ID_AKCIJE = donation.drive;
    EVIDENCIJA->DATUM = donation.day;
    EVIDENCIJA->ID_DAVALISTA = donation.site;
    EVIDENCIJA->NAZIVDAVALISTA = donation.siteName;
    EVIDENCIJA->PRISTUPODBIJEN = "NE";
    EVIDENCIJA->BRDAVANJA =
        static_cast<std::uint16_t>(DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO + 1);
    return read;
}
