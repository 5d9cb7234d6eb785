/*
 * Posts the staged rows as donation records in EVIDENCIJA. All rows are first copied out of
 * PODCSV. Each row is then checked for donor and drive numbers and for an earlier posting. Within
 * one transaction, a numbered donation is added, the donor's dates, contact data and counters are
 * updated, and the award row of a reached total is marked. PostingLookups caches site addresses
 * and award categories, and NextNumber numbers the donations, both for one run. PostingOutcome
 * gathers counts, failures and notices for postingMessage. Two further walks overwrite donor and
 * donation counters from the staged BROJ.
 */
#include "donations/import_posting.h"

#include "donations/import_numbers.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/transaction.h"
#include "shell/services/datamodel_files.h"
#include "shell/services/datamodel_tables.h"
#include "shell/services/donor_counters.h"

#include <algorithm>
#include <map>
#include <utility>

namespace donations {

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

// For FileSystemError the file error text follows the code and text.
std::string errorNow() {
    std::string text = std::to_string(rt::errorCode()) + " " + rt::errorText();
    if (rt::errorCode() == rt::error::FileSystemError) {
        text += " " + rt::fileError();
    }
    return text;
}

// Names a row in failure lines as "surname name (donor number)".
std::string rowName() {
    return trimmed(PODCSV->PREZIME.view()) + " " + trimmed(PODCSV->IME.view()) + " (" +
           std::to_string(PODCSV->IDDAVATELJA) + ")";
}

// A row whose DAOKRV is "NE" posts as refused: PRISTUPODBIJEN becomes "DA", and the donor's
// counters stay as they are.
bool refused() {
    return rt::clip(PODCSV->DAOKRV.view()) == "NE";
}

// The ban months come from setting ZABRANAMJM for sex "M" and from ZABRANAMJZ for any other value,
// blank included.
int banMonths() {
    const rt::String<222> value =
        QSET(rt::clip(PODCSV->SPOL.view()) == "M" ? "ZABRANAMJM" : "ZABRANAMJZ");
    return static_cast<int>(rt::valInteger(rt::trim(value.view())));
}

// What the posting reads again and again: the address of a site and the award category of a
// sex and a total, each read once in a posting.
class PostingLookups {
public:
    // A site that does not exist is cached with an empty address, so it too is read only once per
    // posting.
    std::string siteAddress(std::int32_t site) {
        auto found = sites_.find(site);
        if (found == sites_.end()) {
            DAVALISTA.clear();
            DAVALISTA->ID = site;
            const bool exists = DAVALISTA.get(DAV_PRIMARY);
            found = sites_.emplace(site, exists ? std::string(DAVALISTA->ADRESA.view()) : "").first;
        }
        return found->second;
    }

    // The category whose minimum the total equals for the sex; 0 when there is none.
    std::int32_t category(const std::string& sex, std::int32_t total) {
        const auto key = std::make_pair(sex, total);
        auto found = categories_.find(key);
        if (found == categories_.end()) {
            KATPRIZNANJA.clear();
            KATPRIZNANJA->SPOL = sex;
            KATPRIZNANJA->MIN = total;
            // An empty sex gives category 0 without a read.
            const bool exists = !sex.empty() && KATPRIZNANJA.get(KAT_KSPOLBROJ);
            found = categories_.emplace(key, exists ? KATPRIZNANJA->ID : 0).first;
        }
        return found->second;
    }

private:
    std::map<std::int32_t, std::string> sites_;
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> categories_;
};

// Expects the row's donor in the DAVATELJI buffer, since the organisation is copied from it.
void composeDonation(PostingLookups& lookups) {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID_DAVATELJA = PODCSV->IDDAVATELJA;
    EVIDENCIJA->PREZIME = rt::clip(PODCSV->PREZIME.view());
    EVIDENCIJA->IME = rt::clip(PODCSV->IME.view());
    EVIDENCIJA->MJESTO = rt::clip(PODCSV->MJESTO.view());
    EVIDENCIJA->ADRESA = rt::clip(PODCSV->ADRESA.view());
    EVIDENCIJA->DATUM = PODCSV->DATUM;
    EVIDENCIJA->ID_DAVALISTA = PODCSV->SIFDAVALISTA;
    EVIDENCIJA->NAZIVDAVALISTA = rt::clip(PODCSV->NAZIVDAVALISTA.view());
    EVIDENCIJA->ADRESADAVALISTA = lookups.siteAddress(PODCSV->SIFDAVALISTA);
    EVIDENCIJA->OPIS = rt::clip(PODCSV->OPIS.view());
    EVIDENCIJA->ID_AKCIJE = PODCSV->IDAKCIJE;
    EVIDENCIJA->PRISTUPODBIJEN = refused() ? "DA" : "NE";
    EVIDENCIJA->RAZLOG = PODCSV->RAZLOGODBIJANJA.view();
    EVIDENCIJA->DATUMR = PODCSV->DATUMR;
    EVIDENCIJA->KRVNAGRUPA = PODCSV->KGRUPA.view();
    EVIDENCIJA->SPOL = PODCSV->SPOL.view();
    EVIDENCIJA->SIFRAMJESTA = PODCSV->SIFRAMJESTA;
    EVIDENCIJA->IDORG = DAVATELJI->ID_ORGANIZACIJE;
    EVIDENCIJA->ORGANIZACIJA = DAVATELJI->NAZIVORGANIZACIJE.view();
    // The staged total is clamped to the 16-bit field: 70000 becomes 65535 and -3 becomes 0.
    EVIDENCIJA->BRDAVANJA =
        static_cast<std::uint16_t>(std::clamp<std::int32_t>(PODCSV->BROJ, 0, 65535));
}

// The staged row's data onto the donor in the buffer: dates, counters, and the contact data
// that the row holds.
void updateDonor() {
    // Only a donation not older than the last one moves the last date and the ban. A row dated
    // before it leaves both, and an equal date recomputes the ban.
    if (PODCSV->DATUM >= DAVATELJI->DATZADDARIVANJA) {
        DAVATELJI->DATZADDARIVANJA = PODCSV->DATUM;
        DAVATELJI->ZABRANADARIVANJADO = services::banUntil(PODCSV->DATUM, banMonths());
    }
    // Blank staged fields keep the donor's value, and filled ones are stored trimmed.
    const auto take = [](auto& field, std::string_view staged) {
        if (!rt::trim(staged).empty()) {
            field = rt::trim(staged);
        }
    };
    take(DAVATELJI->MOBITEL, PODCSV->MOBITEL.view());
    take(DAVATELJI->TELEFON, PODCSV->TELEFON.view());
    take(DAVATELJI->ADRESA, PODCSV->ADRESA.view());
    take(DAVATELJI->MJESTO, PODCSV->MJESTO.view());
    take(DAVATELJI->SPOL, PODCSV->SPOL.view());
    if (PODCSV->SIFRAMJESTA != 0) {
        DAVATELJI->ID_PREBIVALISTA = PODCSV->SIFRAMJESTA;
    }
    // A refused row changes no counter. An accepted one adds one donation, squared with the staged
    // total.
    if (!refused()) {
        const DonorCounts after =
            countsAfterDonation({DAVATELJI->BROJDARIVANJADO, DAVATELJI->BROJDAVANJA}, PODCSV->BROJ);
        DAVATELJI->BROJDARIVANJADO = after.carried;
        DAVATELJI->BROJDAVANJA = after.recorded;
    }
}

enum class Award : std::uint8_t { None, Marked, MissingRow, Failed };

// The award row of the category whose minimum the donor's new total equals.
Award markAward(PostingLookups& lookups) {
    // The total uses the counters as updateDonor left them. The category must match the total
    // exactly, so only the donation that reaches a minimum marks an award: with a minimum of 10,
    // the total 10 marks it and 11 does not.
    const std::int32_t total = DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO;
    const std::int32_t category = lookups.category(PODCSV->SPOL.clipped(), total);
    if (category == 0) {
        return Award::None;
    }
    EVIDENCIJAPRIZNANJA.clear();
    EVIDENCIJAPRIZNANJA->ID_DAVATELJA = DAVATELJI->ID;
    EVIDENCIJAPRIZNANJA->KATEGORIJA = category;
    // When this donor has no award row for the category, the posting still commits and a notice
    // asks for the award to be updated.
    if (!EVIDENCIJAPRIZNANJA.get(EV_KDAVATELJKATEGORIJA)) {
        return Award::MissingRow;
    }
    // A received award stays received.
    if (rt::clip(EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE.view()) != "DA") {
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "NE";
        if (!EVIDENCIJAPRIZNANJA.put()) {
            return Award::Failed;
        }
    }
    return Award::Marked;
}

bool alreadyPosted() {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID_DAVATELJA = PODCSV->IDDAVATELJA;
    EVIDENCIJA->ID_AKCIJE = PODCSV->IDAKCIJE;
    EVIDENCIJA->DATUM = PODCSV->DATUM;
    // Donor, drive and date together form the EVI_KKONTROLA key, so posting the same list again
    // skips rows already posted.
    return EVIDENCIJA.get(EVI_KKONTROLA);
}

// Posts the row in the PODCSV buffer.
void postRow(NextNumber& numbers, PostingLookups& lookups, PostingOutcome& outcome) {
    // Without a donor or drive number the row is not posted, and no transaction is opened.
    if (PODCSV->IDDAVATELJA == 0 || PODCSV->IDAKCIJE == 0) {
        outcome.failures.push_back(rowName() +
                                   cp(": nema davatelja ili akcije, pokrenite kontrolu"));
        return;
    }
    if (alreadyPosted()) {
        ++outcome.skipped;
        return;
    }
    // The transaction spans the donor, the donation, the award files and QXSELECT. Every return
    // below that comes before commit() leaves it uncommitted.
    rt::data::Transaction transaction(
        {&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
    if (!transaction.started()) {
        outcome.failures.push_back(rowName() + ": " + errorNow());
        return;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = PODCSV->IDDAVATELJA;
    // This read fills the buffer that composeDonation, updateDonor and markAward all use.
    if (!DAVATELJI.get(DA_PRIMARY)) {
        outcome.failures.push_back(rowName() + ": ne postoji davatelj");
        return;
    }
    composeDonation(lookups);
    // The donation number is taken inside the transaction, once the composed record is ready.
    if (!numbers.add(EVIDENCIJA, EVIDENCIJA->ID)) {
        outcome.failures.push_back(rowName() + ": " + errorNow());
        return;
    }
    updateDonor();
    if (!DAVATELJI.put()) {
        outcome.failures.push_back(rowName() + ": " + errorNow());
        return;
    }
    // The award is marked after the donor is written, from the counters just stored.
    const Award award = markAward(lookups);
    if (award == Award::Failed) {
        outcome.failures.push_back(rowName() + ": " + errorNow());
        return;
    }
    if (!transaction.commit()) {
        outcome.failures.push_back(rowName() + ": " + errorNow());
        return;
    }
    // The counts move only after a successful commit.
    ++outcome.posted;
    if (award == Award::Marked) {
        ++outcome.awarded;
    } else if (award == Award::MissingRow) {
        outcome.notices.push_back(
            "Ne postoji u evidenciji davatelj: " + std::to_string(DAVATELJI->ID) + " " +
            trimmed(DAVATELJI->PREZIME.view()) + " " + trimmed(DAVATELJI->IME.view()) +
            cp(".|Ažurirajte za njega/nju priznanje!"));
    }
}

} // namespace

// Adds the new donation, then squares the counters with the staged total when one is given. {2, 7}
// with total 12 becomes {2, 8}, and carried is then 12 - 8 = 4, giving {4, 8}. With total 5
// carried would be -3, giving {0, 5}. With total 0 or 10 the result stays {2, 8}.
DonorCounts countsAfterDonation(DonorCounts before, std::int32_t total) {
    DonorCounts after{before.carried, before.recorded + 1};
    if (total == 0 || after.carried + after.recorded == total) {
        return after;
    }
    after.carried = total - after.recorded;
    if (after.carried < 0) {
        after.carried = 0;
        after.recorded = total;
    }
    return after;
}

PostingOutcome postStagedRows(const ReadStep& step) {
    PostingOutcome outcome;
    NextNumber numbers("evidencija", "id");
    PostingLookups lookups;
    // The rows are read first: the posting writes between the reads.
    std::vector<PodcsvRecord> rows;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        rows.push_back(*PODCSV);
    }
    for (const auto& row : rows) {
        *PODCSV = row;
        postRow(numbers, lookups, outcome);
        // The step is asked after each row. A false answer stops the posting, and rows already
        // committed stay posted.
        if (step && !step()) {
            outcome.cancelled = true;
            break;
        }
    }
    return outcome;
}

// The skip, failure and cancel lines appear only when there was something to report.
std::string postingMessage(const PostingOutcome& outcome) {
    std::string text = "Upisano " + std::to_string(outcome.posted) +
                       cp(" stavaka u evidenciju.|Ažurirani su podaci davatelja.|Ažurirano ") +
                       std::to_string(outcome.awarded) + " priznanja.";
    if (outcome.skipped > 0) {
        text += cp("|Već upisano ranije: ") + std::to_string(outcome.skipped);
    }
    if (!outcome.failures.empty()) {
        text += cp("|Nije upisano: ") + std::to_string(outcome.failures.size());
    }
    if (outcome.cancelled) {
        text += "|Upis je prekinut.";
    }
    return text;
}

// Sets each staged donor's carried-over counter to the staged BROJ. Rows whose donor is not found
// add a line to `missing`, and the count holds only successful writes.
int setCarriedCounts(std::vector<std::string>& missing) {
    int count = 0;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        if (!DAVATELJI.get(DA_PRIMARY)) {
            missing.push_back("Ne postoji davatelj s brojem " +
                              std::to_string(PODCSV->IDDAVATELJA) + " " +
                              std::string(rt::clip(PODCSV->PREZIME.view())) + " " +
                              std::string(rt::clip(PODCSV->IME.view())));
            continue;
        }
        DAVATELJI->BROJDARIVANJADO = PODCSV->BROJ;
        if (DAVATELJI.put()) {
            ++count;
        }
    }
    return count;
}

// For each staged row, the donation of that donor on that date takes the staged BROJ as its
// BRDAVANJA, clamped as in composeDonation. A row with no such donation, or with a failed write,
// counts as not updated.
RecordCountOutcome setRecordCounts() {
    RecordCountOutcome outcome;
    PODCSV.set(POD_KPREZIME);
    while (PODCSV.next()) {
        EVIDENCIJA.clear();
        EVIDENCIJA->ID_DAVATELJA = PODCSV->IDDAVATELJA;
        EVIDENCIJA->DATUM = PODCSV->DATUM;
        if (EVIDENCIJA.get(EVI_KDAVATELJDATUM)) {
            EVIDENCIJA->BRDAVANJA =
                static_cast<std::uint16_t>(std::clamp<std::int32_t>(PODCSV->BROJ, 0, 65535));
            if (EVIDENCIJA.put()) {
                ++outcome.updated;
                continue;
            }
        }
        ++outcome.notUpdated;
    }
    return outcome;
}

} // namespace donations
