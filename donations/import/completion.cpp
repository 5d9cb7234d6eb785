#include "donations/import/completion.h"

#include "donations/import/columns.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donor_counters.h"

namespace donations {

namespace {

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
        if (PODCSV->GRESKA == code) {
            each();
        }
    }
}

// Runs `each` for every staged row with a donor number, in surname order, the donor read into
// its buffer (a row whose donor does not exist is counted but passed over); the count of the
// rows with a donor number.
template <class Each>
int forRowsWithDonor(Each each, const StepReport& report) {
    int count = 0;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        if (PODCSV->IDDAVATELJA == 0) {
            continue;
        }
        ++count;
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        if (DAVATELJI.get(DA_PRIMARY) && !each()) {
            // The donor's write failed: told, and not counted as handled.
            --count;
            report(rt::Failure::now(rt::utf8ToCp1250("Davatelj ") +
                                    std::to_string(PODCSV->IDDAVATELJA) +
                                    rt::utf8ToCp1250(" nije ažuriran"))
                       .sentence());
        }
    }
    return count;
}

void writeBackRow(int& count, const StepReport& report) {
    if (PODCSV.put()) {
        ++count;
    } else {
        report(threePartError());
    }
}

} // namespace

std::string createdMessage(int count, std::string_view what, std::string_view check) {
    return "Upisano " + std::to_string(count) + " " + std::string(what) +
           cp(" u matične podatke.|Molim prekontrolirajte i ispravite podatke") +
           std::string(check) + "!";
}

std::string linkedMessage(int count, std::string_view what) {
    return "Upisano " + std::to_string(count) + " " + std::string(what) +
           " u kontrolu.|Molim pritisnite dugme kontrola!";
}

namespace {

// The register rows that the staged rows of one error code name: how a row of the register is
// composed from a staged row (`full`: every field of a new row; else only the fields of the
// key it is found by), and where its number goes in the staged row.
template <class Record>
struct NamedRows {
    rt::data::Table<Record>& table;
    rt::data::Key<Record> key;
    std::uint8_t code;
    const char* numberField;
    std::int32_t Record::*number;
    void (*compose)(bool full);
    std::int32_t PodcsvRecord::*link;
    bool (*named)(); // whether the staged row names a row at all
};

// Adds a register row for every staged row whose row is not there yet (and that names one).
template <class Record>
int createMissing(const NamedRows<Record>& rows, const StepReport& report) {
    services::RowNumbers next(rows.table, rows.numberField);
    int count = 0;
    forRowsOf(rows.code, [&] {
        if (!rows.named()) {
            return;
        }
        rows.table.clear();
        rows.compose(true);
        const Record composed = *rows.table;
        if (rows.table.get(rows.key)) {
            return;
        }
        *rows.table = composed;
        if (next.add()) {
            ++count;
        } else {
            report(threePartError());
        }
    });
    return count;
}

// Puts the number of the register row that each staged row names into the staged row.
template <class Record>
int linkFound(const NamedRows<Record>& rows, const StepReport& report) {
    int count = 0;
    PODCSV.stream();
    forRowsOf(rows.code, [&] {
        rows.table.clear();
        rows.compose(false);
        if (rows.table.get(rows.key)) {
            (*PODCSV).*rows.link = (*rows.table).*rows.number;
            writeBackRow(count, report);
        }
    });
    PODCSV.flush();
    return count;
}

const NamedRows<AkcijeRecord> drives{
    AKCIJE,
    AKC_KDATUMOPISDAVALISTA,
    5,
    "AKC:ID",
    &AkcijeRecord::ID,
    [](bool full) {
        AKCIJE->DATUM = PODCSV->DATUM;
        AKCIJE->OPIS_DAVALISTA = rt::clip(PODCSV->NAZIVDAVALISTA.view());
        if (full) {
            AKCIJE->OPIS = "Akcija: " + trimmed(rt::format(PODCSV->DATUM, "@d06."));
            AKCIJE->DODATUMA = PODCSV->DATUM;
            AKCIJE->ID_DAVALISTA = PODCSV->SIFDAVALISTA;
        }
    },
    &PodcsvRecord::IDAKCIJE,
    [] { return true; }};

const NamedRows<DavalistaRecord> sites{
    DAVALISTA,
    DAV_KNAZIV,
    4,
    "DAV:ID",
    &DavalistaRecord::ID,
    [](bool) { DAVALISTA->NAZIV = rt::clip(PODCSV->NAZIVDAVALISTA.view()); },
    &PodcsvRecord::SIFDAVALISTA,
    [] { return !rt::trim(PODCSV->NAZIVDAVALISTA.view()).empty(); }};

const NamedRows<NaseljaRecord> settlements{
    NASELJA,
    NAS_KNAZIV,
    3,
    "NAS:SIFRANASELJA",
    &NaseljaRecord::SIFRANASELJA,
    [](bool) { NASELJA->NAZIVNASELJA = rt::clip(PODCSV->MJESTO.view()); },
    &PodcsvRecord::SIFRAMJESTA,
    [] { return !rt::trim(PODCSV->MJESTO.view()).empty(); }};

} // namespace

int createDrives(const StepReport& report) {
    return createMissing(drives, report);
}

int linkDrives(const StepReport& report) {
    return linkFound(drives, report);
}

int createSites(const StepReport& report) {
    return createMissing(sites, report);
}

int linkSites(const StepReport& report) {
    return linkFound(sites, report);
}

int createSettlements(const StepReport& report) {
    return createMissing(settlements, report);
}

int linkSettlements(const StepReport& report) {
    return linkFound(settlements, report);
}

int createDonors(const StepReport& report) {
    services::RowNumbers next(DAVATELJI, "DA:ID");
    services::RowNumbers awardNumbers(EVIDENCIJAPRIZNANJA, "EV:ID");
    int count = 0;
    forRowsOf(1, [&] {
        DAVATELJI.clear();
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
        // The row's date as his last donation and no ban yet: the posting of the row sets the
        // ban, and a donor whose row then fails to post is not one without a donation.
        DAVATELJI->DATZADDARIVANJA = PODCSV->DATUM;
        DAVATELJI->ZABRANADARIVANJADO = 0;
        DAVATELJI->BROJDARIVANJADO = 0;
        DAVATELJI->BROJDAVANJA = totalInRange(PODCSV->BROJ) ? std::max(0, PODCSV->BROJ - 1) : 0;
        DAVATELJI->ID_PREBIVALISTA = PODCSV->SIFRAMJESTA;
        const DavateljiRecord composed = *DAVATELJI;
        if (DAVATELJI.get(DA_KONTROLA2)) {
            return;
        }
        *DAVATELJI = composed;
        if (!next.add()) {
            report(std::to_string(rt::errorCode()) + " - " + rt::errorText());
            return;
        }
        ++count;
        const std::string sex = DAVATELJI->SPOL.clipped();
        if (sex.empty()) {
            return;
        }
        KATPRIZNANJA.clear();
        KATPRIZNANJA->SPOL = sex;
        KATPRIZNANJA.setFromBuffer(KAT_KSPOLBROJ);
        while (KATPRIZNANJA.next() && KATPRIZNANJA->SPOL == sex) {
            if (!services::addNotDueAwardRow(awardNumbers)) {
                // The donor stays added; the award row he lacks is told, not dropped.
                report(rt::Failure::now(rt::utf8ToCp1250("Priznanje kategorije ") +
                                        std::to_string(KATPRIZNANJA->ID) + " davatelja " +
                                        DAVATELJI->PREZIME.clipped() + " " +
                                        DAVATELJI->IME.clipped() +
                                        rt::utf8ToCp1250(" nije upisano"))
                           .sentence());
            }
        }
    });
    return count;
}

int linkDonors(const StepReport& report) {
    int count = 0;
    PODCSV.stream();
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

int overwriteDonorData(const StepReport& report) {
    return forRowsWithDonor(
        [] {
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
            if (given(PODCSV->PTT.view()) && given(PODCSV->MJESTO.view())) {
                DAVATELJI->MJESTO =
                    trimmed(PODCSV->PTT.view()) + " " + trimmed(PODCSV->MJESTO.view());
            }
            if (PODCSV->DATUMR != 0 && stagedDatesValid(0, PODCSV->DATUMR)) {
                DAVATELJI->DATUMR = PODCSV->DATUMR;
            }
            if (given(PODCSV->TELEFON.view())) {
                DAVATELJI->TELEFON = rt::trim(PODCSV->TELEFON.view());
            }
            if (given(PODCSV->MOBITEL.view())) {
                DAVATELJI->MOBITEL = rt::trim(PODCSV->MOBITEL.view());
            }
            return DAVATELJI.put();
        },
        report);
}

int overwriteDonorCounts(const StepReport& report) {
    return forRowsWithDonor(
        [] {
            if (PODCSV->BROJ == 0 || !totalInRange(PODCSV->BROJ)) {
                return true;
            }
            DAVATELJI->BROJDARIVANJADO = 0;
            DAVATELJI->BROJDAVANJA = PODCSV->BROJ;
            return DAVATELJI.put();
        },
        report);
}

} // namespace donations
