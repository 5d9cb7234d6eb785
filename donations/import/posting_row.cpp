#include "donations/import/posting_row.h"

#include "donations/import/columns.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/bound_statement.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/record_sql.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donation_dates.h"
#include "services/donor_rules/donation_references.h"
#include "services/donor_rules/donor_counters.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace donations {

namespace {

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

bool refused() {
    return gaveBloodAnswer(PODCSV->DAOKRV.view()) == "NE";
}

enum class Award : std::uint8_t { None, Marked, MissingRow, Failed };

// The award row of the category whose minimum the donor's new total equals.
Award markAward(PostingLookups& lookups) {
    const std::int32_t category = reachedCategory(lookups);
    if (category == 0) {
        return Award::None;
    }
    EVIDENCIJAPRIZNANJA.clear();
    EVIDENCIJAPRIZNANJA->ID_DAVATELJA = DAVATELJI->ID;
    EVIDENCIJAPRIZNANJA->KATEGORIJA = category;
    if (!EVIDENCIJAPRIZNANJA.get(EV_KDAVATELJKATEGORIJA)) {
        return rt::data::noSuchRow() ? Award::MissingRow : Award::Failed;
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

enum class Recorded : std::uint8_t { Yes, No, ReadFailed };

Recorded alreadyPosted() {
    EVIDENCIJA.clear();
    EVIDENCIJA->ID_DAVATELJA = PODCSV->IDDAVATELJA;
    EVIDENCIJA->ID_AKCIJE = PODCSV->IDAKCIJE;
    EVIDENCIJA->DATUM = PODCSV->DATUM;
    if (EVIDENCIJA.get(EVI_KKONTROLA)) {
        return Recorded::Yes;
    }
    return rt::errorCode() == rt::error::RecordNotFound ? Recorded::No : Recorded::ReadFailed;
}

using DonationKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

DonationKey keyOf(const EvidencijaRecord& donation) {
    return {donation.ID, donation.ID_DAVATELJA, donation.ID_AKCIJE, donation.DATUM};
}

// The records numbered `first` to `last` by number, donor, drive and date; false when they
// could not be read.
bool readNumbered(std::int32_t first, std::int32_t last, std::set<DonationKey>& found) {
    found.clear();
    rt::data::BoundStatement s(
        "SELECT " +
        rt::data::recordSelectList(EVIDENCIJA.declaration(),
                                   {"ID", "ID_DAVATELJA", "ID_AKCIJE", "DATUM"}) +
        " FROM " + rt::data::sqlTableOf(EVIDENCIJA) + " WHERE id BETWEEN ");
    s << rt::data::Value(std::int64_t{first}) << " AND " << rt::data::Value(std::int64_t{last});
    if (!EVIDENCIJA.sql(s.text(), s.parameters())) {
        return false;
    }
    while (EVIDENCIJA.next()) {
        found.insert(keyOf(*EVIDENCIJA));
    }
    return rt::errorCode() == rt::error::RecordNotAvailable;
}

} // namespace

std::string PostingLookups::siteAddress(std::int32_t site) {
    auto found = sites_.find(site);
    if (found == sites_.end()) {
        DAVALISTA.clear();
        DAVALISTA->ID = site;
        const bool exists = DAVALISTA.get(DAV_PRIMARY);
        if (!exists && !rt::data::noSuchRow()) {
            // Not kept for the rows after: the failure ends the row's transaction.
            return {};
        }
        found = sites_.emplace(site, exists ? std::string(DAVALISTA->ADRESA.view()) : "").first;
    }
    return found->second;
}

std::int32_t PostingLookups::category(const std::string& sex, std::int32_t total) {
    const auto key = std::make_pair(sex, total);
    auto found = categories_.find(key);
    if (found == categories_.end()) {
        KATPRIZNANJA.clear();
        KATPRIZNANJA->SPOL = sex;
        KATPRIZNANJA->MIN = total;
        const bool exists = !sex.empty() && KATPRIZNANJA.get(KAT_KSPOLBROJ);
        if (!exists && !sex.empty() && !rt::data::noSuchRow()) {
            // Not kept for the rows after: the failure ends the row's transaction.
            return 0;
        }
        found = categories_.emplace(key, exists ? KATPRIZNANJA->ID : 0).first;
    }
    return found->second;
}

std::string postingRowName() {
    return trimmed(PODCSV->PREZIME.view()) + " " + trimmed(PODCSV->IME.view()) + " (" +
           std::to_string(PODCSV->IDDAVATELJA) + ")";
}

std::string postingError() {
    return rt::Failure::now().reason();
}

std::string rowWithoutNumbers() {
    return postingRowName() + rt::utf8ToCp1250(": nema davatelja ili akcije, pokrenite kontrolu");
}

bool rowHasNumbers() {
    return PODCSV->IDDAVATELJA != 0 && PODCSV->IDAKCIJE != 0;
}

std::string rowRefusal() {
    if (!rowHasNumbers()) {
        return rowWithoutNumbers();
    }
    if (!totalInRange(PODCSV->BROJ)) {
        return postingRowName() +
               rt::utf8ToCp1250(": broj davanja nije ispravan, pokrenite kontrolu");
    }
    if (!gaveBloodAnswer(PODCSV->DAOKRV.view())) {
        return postingRowName() + rt::utf8ToCp1250(": dao krv nije DA ni NE, pokrenite kontrolu");
    }
    if (PODCSV->DATUM == 0) {
        return postingRowName() + rt::utf8ToCp1250(": datum davanja nije upisan");
    }
    if (!stagedDatesValid(PODCSV->DATUM, PODCSV->DATUMR)) {
        return postingRowName() + rt::utf8ToCp1250(": datum nije ispravan, pokrenite kontrolu");
    }
    return {};
}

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
    // A refusal is no donation: it takes no ordinal among the donor's donations.
    EVIDENCIJA->BRDAVANJA =
        refused() ? std::uint16_t{0}
                  : static_cast<std::uint16_t>(std::clamp<std::int32_t>(PODCSV->BROJ, 0, 65535));
}

void updateDonor(std::int32_t latestStored, const services::BanMonths& ban) {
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
    // The donor's dates by the rule of every donation, the row's (a refusal's too) among the
    // stored ones, with the donor's sex as the row leaves it.
    services::setDonationDates(*DAVATELJI, std::max(latestStored, PODCSV->DATUM),
                               ban.forSex(DAVATELJI->SPOL.view()));
    if (!refused()) {
        const DonorCounts after =
            countsAfterDonation({DAVATELJI->BROJDARIVANJADO, DAVATELJI->BROJDAVANJA}, PODCSV->BROJ);
        DAVATELJI->BROJDARIVANJADO = after.carried;
        DAVATELJI->BROJDAVANJA = after.recorded;
    }
}

const std::vector<std::string_view>& postingDonorFields() {
    static const std::vector<std::string_view> fields{"ID",
                                                      "PREZIME",
                                                      "IME",
                                                      "SPOL",
                                                      "ADRESA",
                                                      "MJESTO",
                                                      "MOBITEL",
                                                      "TELEFON",
                                                      "ID_ORGANIZACIJE",
                                                      "NAZIVORGANIZACIJE",
                                                      "BROJDARIVANJADO",
                                                      "BROJDAVANJA",
                                                      "ID_PREBIVALISTA",
                                                      "DATZADDARIVANJA",
                                                      "ZABRANADARIVANJADO"};
    return fields;
}

std::int32_t reachedCategory(PostingLookups& lookups) {
    if (refused()) {
        return 0;
    }
    const std::int32_t total = DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO;
    return lookups.category(PODCSV->SPOL.clipped(), total);
}

std::string missingAwardNotice() {
    return "Ne postoji u evidenciji davatelj: " + std::to_string(DAVATELJI->ID) + " " +
           trimmed(DAVATELJI->PREZIME.view()) + " " + trimmed(DAVATELJI->IME.view()) +
           rt::utf8ToCp1250(".|Ažurirajte za njega/nju priznanje!");
}

CommitOutcome commitOutcome(const std::vector<EvidencijaRecord>& donations) {
    if (donations.empty()) {
        return CommitOutcome::NotDone;
    }
    const auto [low, high] = std::minmax_element(
        donations.begin(), donations.end(),
        [](const EvidencijaRecord& a, const EvidencijaRecord& b) { return a.ID < b.ID; });
    // Each try that loses the connection makes it anew; a server that cannot be reached at all
    // ends the tries at once.
    constexpr int tries = 50;
    std::set<DonationKey> found;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (readNumbered(low->ID, high->ID, found)) {
            const auto present = std::count_if(
                donations.begin(), donations.end(),
                [&found](const EvidencijaRecord& d) { return found.contains(keyOf(d)); });
            if (present == 0) {
                return CommitOutcome::NotDone;
            }
            return static_cast<std::size_t>(present) == donations.size() ? CommitOutcome::Done
                                                                         : CommitOutcome::Unknown;
        }
        if (!rt::data::connectionFailed()) {
            break;
        }
    }
    return CommitOutcome::Unknown;
}

namespace {

// The codes of the composed donation read again inside the row's transaction: a settlement or
// organisation that another workstation changed since the row was checked is taken from the
// donor, for the donor too; any other code that names nothing refuses the row.
rt::Status takeStandingCodes() {
    const std::int32_t staged = EVIDENCIJA->SIFRAMJESTA;
    if (const rt::Status named = services::checkDonationReferences(*EVIDENCIJA); !named) {
        return named;
    }
    if (EVIDENCIJA->SIFRAMJESTA != staged) {
        PODCSV->SIFRAMJESTA = EVIDENCIJA->SIFRAMJESTA;
        PODCSV->MJESTO = EVIDENCIJA->MJESTO.view();
    }
    return {};
}

} // namespace

std::string rowWithUnknownOutcome() {
    return postingRowName() +
           rt::utf8ToCp1250(": veza s bazom prekinuta je kod potvrde upisa i nije poznato je li "
                            "redak upisan (ponovni upis ga neće upisati dvaput)");
}

void postRow(services::RowNumbers& numbers, PostingLookups& lookups, PostingOutcome& outcome) {
    if (const std::string refusal = rowRefusal(); !refusal.empty()) {
        outcome.failed(refusal, rt::Failure::plain(refusal));
        return;
    }
    switch (alreadyPosted()) {
    case Recorded::Yes:
        ++outcome.skipped;
        return;
    case Recorded::ReadFailed: {
        const rt::Failure why = rt::Failure::now();
        outcome.failed(postingRowName() + ": " + why.reason(), why);
        return;
    }
    case Recorded::No:
        break;
    }
    const PodcsvRecord staged = *PODCSV;
    // The outcome of the last attempt: a failure's text and what failed it, or the row posted
    // with its award.
    std::string failure;
    rt::Failure why;
    Award award = Award::None;
    static_cast<void>(rt::data::retryMeetings([&]() -> rt::Status {
        failure.clear();
        *PODCSV = staged;
        const auto failedNow = [&failure, &why](std::string text) -> rt::Status {
            why = rt::Failure::now();
            failure = std::move(text);
            return why;
        };
        rt::data::Transaction transaction(
            {&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
        if (!transaction.started()) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        if (!services::lockDonors({PODCSV->IDDAVATELJA})) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        DAVATELJI.clear();
        DAVATELJI->ID = PODCSV->IDDAVATELJA;
        if (!DAVATELJI.get(DA_PRIMARY)) {
            // A read that failed says why; only a donor that is not there is a missing donor.
            return failedNow(postingRowName() + ": " +
                             (rt::errorCode() == rt::error::RecordNotFound
                                  ? std::string("ne postoji davatelj")
                                  : postingError()));
        }
        const auto latestStored = services::lastDonationOf(PODCSV->IDDAVATELJA);
        if (!latestStored) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        composeDonation(lookups);
        if (const rt::Status named = takeStandingCodes(); !named) {
            why = named.failure();
            failure = postingRowName() + ": " + why.sentence();
            return why;
        }
        if (!numbers.add()) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        const EvidencijaRecord donation = *EVIDENCIJA;
        updateDonor(*latestStored, lookups.ban());
        if (!DAVATELJI.put()) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        award = markAward(lookups);
        if (award == Award::Failed) {
            return failedNow(postingRowName() + ": " + postingError());
        }
        if (!transaction.commit()) {
            const rt::Failure commitFailure = rt::Failure::now();
            const std::string text = postingRowName() + ": " + postingError();
            switch (commitOutcome({donation})) {
            case CommitOutcome::Done:
                break;
            case CommitOutcome::NotDone:
                failure = text;
                why = commitFailure;
                return commitFailure;
            case CommitOutcome::Unknown:
                // Not tried again: the row may be stored.
                failure = rowWithUnknownOutcome();
                why = commitFailure;
                return rt::Failure::plain(failure);
            }
        }
        return {};
    }));
    if (!failure.empty()) {
        outcome.failed(failure, why);
        return;
    }
    ++outcome.posted;
    if (award == Award::Marked) {
        ++outcome.awarded;
    } else if (award == Award::MissingRow) {
        outcome.notices.push_back(missingAwardNotice());
    }
}

} // namespace donations
