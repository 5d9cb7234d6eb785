#include "donations/import/posting_row.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/transaction.h"
#include "services/datamodel_files.h"
#include "services/datamodel_tables.h"
#include "services/donor_counters.h"

#include <algorithm>

namespace donations {

namespace {

std::string trimmed(std::string_view text) {
    return std::string(rt::trim(text));
}

bool refused() {
    return rt::clip(PODCSV->DAOKRV.view()) == "NE";
}

int banMonths() {
    const rt::String<222> value =
        QSET(rt::clip(PODCSV->SPOL.view()) == "M" ? "ZABRANAMJM" : "ZABRANAMJZ");
    return static_cast<int>(rt::valInteger(rt::trim(value.view())));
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
    return EVIDENCIJA.get(EVI_KKONTROLA);
}

} // namespace

std::string PostingLookups::siteAddress(std::int32_t site) {
    auto found = sites_.find(site);
    if (found == sites_.end()) {
        DAVALISTA.clear();
        DAVALISTA->ID = site;
        const bool exists = DAVALISTA.get(DAV_PRIMARY);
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
        found = categories_.emplace(key, exists ? KATPRIZNANJA->ID : 0).first;
    }
    return found->second;
}

std::string postingRowName() {
    return trimmed(PODCSV->PREZIME.view()) + " " + trimmed(PODCSV->IME.view()) + " (" +
           std::to_string(PODCSV->IDDAVATELJA) + ")";
}

std::string postingError() {
    std::string text = std::to_string(rt::errorCode()) + " " + rt::errorText();
    if (rt::errorCode() == rt::error::FileSystemError) {
        text += " " + rt::fileError();
    }
    return text;
}

std::string rowWithoutNumbers() {
    return postingRowName() + rt::utf8ToCp1250(": nema davatelja ili akcije, pokrenite kontrolu");
}

bool rowHasNumbers() {
    return PODCSV->IDDAVATELJA != 0 && PODCSV->IDAKCIJE != 0;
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
    EVIDENCIJA->BRDAVANJA =
        static_cast<std::uint16_t>(std::clamp<std::int32_t>(PODCSV->BROJ, 0, 65535));
}

void updateDonor() {
    if (PODCSV->DATUM >= DAVATELJI->DATZADDARIVANJA) {
        DAVATELJI->DATZADDARIVANJA = PODCSV->DATUM;
        DAVATELJI->ZABRANADARIVANJADO = services::banUntil(PODCSV->DATUM, banMonths());
    }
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
    const std::int32_t total = DAVATELJI->BROJDAVANJA + DAVATELJI->BROJDARIVANJADO;
    return lookups.category(PODCSV->SPOL.clipped(), total);
}

std::string missingAwardNotice() {
    return "Ne postoji u evidenciji davatelj: " + std::to_string(DAVATELJI->ID) + " " +
           trimmed(DAVATELJI->PREZIME.view()) + " " + trimmed(DAVATELJI->IME.view()) +
           rt::utf8ToCp1250(".|Ažurirajte za njega/nju priznanje!");
}

void postRow(NextNumber& numbers, PostingLookups& lookups, PostingOutcome& outcome) {
    if (!rowHasNumbers()) {
        outcome.failures.push_back(rowWithoutNumbers());
        return;
    }
    if (alreadyPosted()) {
        ++outcome.skipped;
        return;
    }
    rt::data::Transaction transaction(
        {&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT});
    if (!transaction.started()) {
        outcome.failures.push_back(postingRowName() + ": " + postingError());
        return;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = PODCSV->IDDAVATELJA;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        outcome.failures.push_back(postingRowName() + ": ne postoji davatelj");
        return;
    }
    composeDonation(lookups);
    if (!numbers.add(EVIDENCIJA, EVIDENCIJA->ID)) {
        outcome.failures.push_back(postingRowName() + ": " + postingError());
        return;
    }
    updateDonor();
    if (!DAVATELJI.put()) {
        outcome.failures.push_back(postingRowName() + ": " + postingError());
        return;
    }
    const Award award = markAward(lookups);
    if (award == Award::Failed) {
        outcome.failures.push_back(postingRowName() + ": " + postingError());
        return;
    }
    if (!transaction.commit()) {
        outcome.failures.push_back(postingRowName() + ": " + postingError());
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
