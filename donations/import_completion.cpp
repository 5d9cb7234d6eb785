/*
 * Completes the staged rows by creating the drives, sites, settlements and donors they name and
 * writing the new numbers back into PODCSV. Each step walks PODCSV in surname order through
 * forRowsOf and takes only the rows of one error code: 5 for drives, 4 for sites, 3 for
 * settlements and 1 for donors. A create step composes a master record in its file buffer, skips
 * it when its key already finds one, and otherwise adds it under a NextNumber. The matching link
 * step reads the record back by the same key and puts its number into the staged row. The
 * overwrite steps copy staged data onto the donors whose numbers the rows already hold.
 */
#include "donations/import_completion.h"

#include "donations/import_numbers.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "shell/services/datamodel_files.h"
#include "shell/services/datamodel_tables.h"
#include "shell/services/donor_counters.h"

namespace donations {

namespace {

// Message text in the source is UTF-8 and is converted to code page 1250 before it goes into the
// messages.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// "code, driver code, driver text" of the last error.
std::string threePartError() {
    return std::to_string(rt::errorCode()) + ", " + rt::fileErrorCode() + ", " + rt::fileError();
}

// Runs `each` for every staged row of error code `code` in surname order; the row stands in
// the PODCSV buffer.
template <class Each>
void forRowsOf(std::uint8_t code, Each each) {
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        // Every row is read, but rows of other codes pass untouched, so one walk touches only the
        // rows of its own step.
        if (PODCSV->GRESKA == code) {
            each();
        }
    }
}

// Puts the current PODCSV row back. A success raises the caller's count and a failure reports the
// last error instead, so the count is the number of rows actually rewritten.
void writeBackRow(int& count, const StepReport& report) {
    if (PODCSV.put()) {
        ++count;
    } else {
        report(threePartError());
    }
}

} // namespace

// The message parts are joined with '|', and `check` ends the request to check the data.
std::string createdMessage(int count, std::string_view what, std::string_view check) {
    return "Upisano " + std::to_string(count) + " " + std::string(what) +
           cp(" u matične podatke.|Molim prekontrolirajte i ispravite podatke") +
           std::string(check) + "!";
}

std::string linkedMessage(int count, std::string_view what) {
    return "Upisano " + std::to_string(count) + " " + std::string(what) +
           " u kontrolu.|Molim pritisnite dugme kontrola!";
}

int createDrives(const StepReport& report) {
    // The highest akcije.id is queried once, and each later add in this walk starts from the last
    // number given.
    NextNumber next("akcije", "id");
    int count = 0;
    forRowsOf(5, [&] {
        AKCIJE.clear();
        AKCIJE->OPIS = "Akcija: " + trimmed(rt::format(PODCSV->DATUM, "@d06."));
        AKCIJE->DATUM = PODCSV->DATUM;
        // The drive starts and ends on the staged date.
        AKCIJE->DODATUMA = PODCSV->DATUM;
        AKCIJE->ID_DAVALISTA = PODCSV->SIFDAVALISTA;
        AKCIJE->OPIS_DAVALISTA = rt::clip(PODCSV->NAZIVDAVALISTA.view());
        // The composed record is kept aside because the key lookup below reuses the buffer.
        // Restoring the copy makes the added drive hold exactly the composed fields, whatever the
        // lookup left there.
        const AkcijeRecord composed = *AKCIJE;
        // A drive with the same date and site name already exists, so nothing is added. Two staged
        // rows of one date and site therefore create a single drive, and the count holds new
        // drives only.
        if (AKCIJE.get(AKC_KDATUMOPISDAVALISTA)) {
            return;
        }
        *AKCIJE = composed;
        if (next.add(AKCIJE, AKCIJE->ID)) {
            ++count;
        } else {
            report(threePartError());
        }
    });
    return count;
}

int linkDrives(const StepReport& report) {
    int count = 0;
    // The same date-and-site key as createDrives. The write-back sets only IDAKCIJE, and GRESKA
    // stays as it was until the control pass that linkedMessage asks for.
    forRowsOf(5, [&] {
        AKCIJE.clear();
        AKCIJE->DATUM = PODCSV->DATUM;
        AKCIJE->OPIS_DAVALISTA = rt::clip(PODCSV->NAZIVDAVALISTA.view());
        if (AKCIJE.get(AKC_KDATUMOPISDAVALISTA)) {
            PODCSV->IDAKCIJE = AKCIJE->ID;
            writeBackRow(count, report);
        }
    });
    return count;
}

int createSites(const StepReport& report) {
    NextNumber next("davalista", "id");
    int count = 0;
    forRowsOf(4, [&] {
        DAVALISTA.clear();
        DAVALISTA->NAZIV = rt::clip(PODCSV->NAZIVDAVALISTA.view());
        const DavalistaRecord composed = *DAVALISTA;
        // A row without a site name creates nothing, so a blank name never becomes a site.
        if (rt::clip(DAVALISTA->NAZIV.view()).empty() || DAVALISTA.get(DAV_KNAZIV)) {
            return;
        }
        *DAVALISTA = composed;
        if (next.add(DAVALISTA, DAVALISTA->ID)) {
            ++count;
        } else {
            report(threePartError());
        }
    });
    return count;
}

int linkSites(const StepReport& report) {
    int count = 0;
    forRowsOf(4, [&] {
        DAVALISTA.clear();
        DAVALISTA->NAZIV = rt::clip(PODCSV->NAZIVDAVALISTA.view());
        if (DAVALISTA.get(DAV_KNAZIV)) {
            // Only SIFDAVALISTA changes. Rows whose site name still matches no site keep their
            // number.
            PODCSV->SIFDAVALISTA = DAVALISTA->ID;
            writeBackRow(count, report);
        }
    });
    return count;
}

int createSettlements(const StepReport& report) {
    NextNumber next("naselja", "sifranaselja");
    int count = 0;
    forRowsOf(3, [&] {
        NASELJA.clear();
        // Settlements are matched by the staged MJESTO text alone.
        NASELJA->NAZIVNASELJA = rt::clip(PODCSV->MJESTO.view());
        const NaseljaRecord composed = *NASELJA;
        // A blank place name creates nothing, and an existing settlement of that name is not added
        // twice.
        if (rt::clip(NASELJA->NAZIVNASELJA.view()).empty() || NASELJA.get(NAS_KNAZIV)) {
            return;
        }
        *NASELJA = composed;
        if (next.add(NASELJA, NASELJA->SIFRANASELJA)) {
            ++count;
        } else {
            report(threePartError());
        }
    });
    return count;
}

int linkSettlements(const StepReport& report) {
    int count = 0;
    PODCSV.stream();
    forRowsOf(3, [&] {
        NASELJA.clear();
        NASELJA->NAZIVNASELJA = rt::clip(PODCSV->MJESTO.view());
        if (NASELJA.get(NAS_KNAZIV)) {
            PODCSV->SIFRAMJESTA = NASELJA->SIFRANASELJA;
            writeBackRow(count, report);
        }
    });
    PODCSV.flush();
    return count;
}

int createDonors(const StepReport& report) {
    NextNumber next("davatelji", "id");
    std::int32_t highestAward = services::highestAwardRowNumber();
    int count = 0;
    forRowsOf(1, [&] {
        DAVATELJI.clear();
        // The personal numbers are staged as text and stored as numbers: trimmed, read as an
        // integer and made a Decimal.
        DAVATELJI->MB = rt::Decimal(rt::valInteger(rt::trim(PODCSV->JMBG.view())));
        DAVATELJI->OIB = rt::Decimal(rt::valInteger(rt::trim(PODCSV->OIB.view())));
        DAVATELJI->PREZIME = rt::clip(PODCSV->PREZIME.view());
        DAVATELJI->IME = rt::clip(PODCSV->IME.view());
        DAVATELJI->DATUMR = PODCSV->DATUMR;
        DAVATELJI->SPOL = PODCSV->SPOL.view();
        DAVATELJI->KRVNAGRUPA = rt::trim(PODCSV->KGRUPA.view());
        DAVATELJI->ADRESA = rt::clip(PODCSV->ADRESA.view());
        DAVATELJI->MJESTO = rt::clip(PODCSV->MJESTO.view());
        DAVATELJI->MOBITEL = rt::trim(PODCSV->MOBITEL.view());
        DAVATELJI->TELEFON = rt::trim(PODCSV->TELEFON.view());
        DAVATELJI->AKTIVAN = "A";
        DAVATELJI->DATUMUPISA = PODCSV->DATUM;
        DAVATELJI->DATZADDARIVANJA = PODCSV->DATUM;
        DAVATELJI->BROJDARIVANJADO = 0;
        // The register gets one donation fewer than the staged total because posting the row adds
        // that one. BROJ 5 gives 4 here, and countsAfterDonation later turns {0, 4} with total 5
        // into {0, 5}. BROJ 0 gives 0.
        DAVATELJI->BROJDAVANJA = std::max(0, PODCSV->BROJ - 1);
        DAVATELJI->ID_PREBIVALISTA = PODCSV->SIFRAMJESTA;
        const DavateljiRecord composed = *DAVATELJI;
        // DA_KONTROLA2 finds a donor with the same key data, so no second donor is added.
        if (DAVATELJI.get(DA_KONTROLA2)) {
            return;
        }
        *DAVATELJI = composed;
        // A failed add reports code and text and adds no award rows. The count holds only donors
        // actually added.
        if (!next.add(DAVATELJI, DAVATELJI->ID)) {
            report(std::to_string(rt::errorCode()) + " - " + rt::errorText());
            return;
        }
        ++count;
        const std::string sex = DAVATELJI->SPOL.clipped();
        // Award rows need the sex for their categories and a non-negative highest award row
        // number. A donor without sex, or a negative highestAward, gets none.
        if (sex.empty() || highestAward < 0) {
            return;
        }
        KATPRIZNANJA.clear();
        KATPRIZNANJA->SPOL = sex;
        // Positions at the first category of this sex by KAT_KSPOLBROJ and walks on while the sex
        // matches. One award row marked "XX" is added per category.
        KATPRIZNANJA.setFromBuffer(KAT_KSPOLBROJ);
        while (KATPRIZNANJA.next() && KATPRIZNANJA->SPOL == sex) {
            EVIDENCIJAPRIZNANJA.clear();
            EVIDENCIJAPRIZNANJA->ID_DAVATELJA = DAVATELJI->ID;
            EVIDENCIJAPRIZNANJA->PREZIME = DAVATELJI->PREZIME.view();
            EVIDENCIJAPRIZNANJA->IME = DAVATELJI->IME.view();
            EVIDENCIJAPRIZNANJA->KATEGORIJA = KATPRIZNANJA->ID;
            EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
            services::addAwardRow(highestAward);
        }
    });
    return count;
}

int linkDonors(const StepReport& report) {
    int count = 0;
    PODCSV.stream();
    // Only surname, name, birth date and blood group are set before the DA_KONTROLA2 lookup, so a
    // donor is found again by these alone.
    forRowsOf(1, [&] {
        DAVATELJI.clear();
        DAVATELJI->PREZIME = rt::clip(PODCSV->PREZIME.view());
        DAVATELJI->IME = rt::clip(PODCSV->IME.view());
        DAVATELJI->DATUMR = PODCSV->DATUMR;
        DAVATELJI->KRVNAGRUPA = rt::trim(PODCSV->KGRUPA.view());
        if (DAVATELJI.get(DA_KONTROLA2)) {
            PODCSV->IDDAVATELJA = DAVATELJI->ID;
            writeBackRow(count, report);
        }
    });
    PODCSV.flush();
    return count;
}

int overwriteDonorData() {
    int count = 0;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        // Rows without a donor number are skipped and not counted.
        if (PODCSV->IDDAVATELJA == 0) {
            continue;
        }
        // The count is raised before the donor is read. It therefore counts rows with a donor
        // number even when the donor is missing or the write fails.
        ++count;
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        if (!DAVATELJI.get(DA_PRIMARY)) {
            continue;
        }
        // A staged field that is blank after trimming leaves the donor's value, and only filled
        // fields overwrite.
        const auto given = [](std::string_view staged) { return !rt::trim(staged).empty(); };
        if (given(PODCSV->OIB.view())) {
            DAVATELJI->OIB = rt::Decimal(rt::valInteger(rt::trim(PODCSV->OIB.view())));
        }
        if (given(PODCSV->PREZIME.view())) {
            DAVATELJI->PREZIME = rt::clip(PODCSV->PREZIME.view());
        }
        if (given(PODCSV->IME.view())) {
            DAVATELJI->IME = rt::clip(PODCSV->IME.view());
        }
        if (given(PODCSV->ADRESA.view())) {
            DAVATELJI->ADRESA = rt::clip(PODCSV->ADRESA.view());
        }
        // The place is replaced only when both PTT and MJESTO are staged, joined with a space: PTT
        // "10000" and MJESTO "Zagreb" give "10000 Zagreb".
        if (given(PODCSV->PTT.view()) && given(PODCSV->MJESTO.view())) {
            DAVATELJI->MJESTO = trimmed(PODCSV->PTT.view()) + " " + trimmed(PODCSV->MJESTO.view());
        }
        // A birth date of 0 counts as not staged.
        if (PODCSV->DATUMR != 0) {
            DAVATELJI->DATUMR = PODCSV->DATUMR;
        }
        if (given(PODCSV->TELEFON.view())) {
            DAVATELJI->TELEFON = rt::trim(PODCSV->TELEFON.view());
        }
        if (given(PODCSV->MOBITEL.view())) {
            DAVATELJI->MOBITEL = rt::trim(PODCSV->MOBITEL.view());
        }
        DAVATELJI.put();
    }
    return count;
}

int overwriteDonorCounts() {
    int count = 0;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        if (PODCSV->IDDAVATELJA == 0) {
            continue;
        }
        // As in overwriteDonorData, every row with a donor number is counted, whether or not its
        // donor is found and changed.
        ++count;
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        // A staged BROJ of 0 leaves the donor's counters as they are.
        if (!DAVATELJI.get(DA_PRIMARY) || PODCSV->BROJ == 0) {
            continue;
        }
        // The staged total replaces both counters: all of it goes to BROJDAVANJA and the
        // carried-over counter becomes 0, so BROJ 12 gives 0 and 12.
        DAVATELJI->BROJDARIVANJADO = 0;
        DAVATELJI->BROJDAVANJA = PODCSV->BROJ;
        DAVATELJI.put();
    }
    return count;
}

} // namespace donations
