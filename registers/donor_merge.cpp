/*
 * Merges a donor entered twice into the donor that stays. SPOJIDAVATELJE sets a history reason and
 * runs merge inside rt::data::runSave over DAVATELJI, EVIDENCIJA, EVIDENCIJAPRIZNANJA and
 * QXSELECT, then reports the result. merge first reads the second donor, saves and zeroes its two
 * counts, then reads the first donor and adds them to its counts. It then moves the donation rows
 * with one SQL update and copies the second donor's due or received awards onto the first donor's
 * rows of the same category. All reads go through the shared DAVATELJI and EVIDENCIJAPRIZNANJA
 * buffers, so each step reloads the row it writes.
 */
#include "registers/donor_merge.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/save_transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/history/history_session.h"
#include "services/messages/connection_lost.h"

#include <optional>
#include <string>
#include <vector>

namespace registers {

namespace {

using rt::data::Value;

// Whether the donor's row is there: read into the record buffer.
rt::Status readDonor(std::int32_t id) {
    // The buffer is cleared so that the get uses only this ID. On success the whole row stands in
    // DAVATELJI for the caller to change and put.
    DAVATELJI.clear();
    DAVATELJI->ID = id;
    if (DAVATELJI.get(DA_PRIMARY)) {
        return {};
    }
    // A missing donor gets a plain sentence naming its ID. Any other read error goes through
    // Failure::now with the step's name.
    if (rt::errorCode() == rt::error::RecordNotFound) {
        return rt::Failure::plain("Davatelj s ID-om: " + rt::numberText(id) +
                                  " ne postoji u evidenciji!!!");
    }
    return rt::Failure::now(rt::utf8ToCp1250("čitanje davatelja ") + rt::numberText(id));
}

// Converts the UTF-8 step name to the CP1250 of the messages and appends the donor number, giving
// for example "upis broja davanja davatelja 42".
rt::Failure failedNow(std::string_view utf8Step, std::int32_t donor) {
    return rt::Failure::now(rt::utf8ToCp1250(utf8Step) + rt::numberText(donor));
}

// One award row of the second donor as it will be copied: its category, its state ("NE" or "DA",
// trimmed) and its date of receipt as an integer.
struct Award {
    std::int32_t category = 0;
    std::string state;
    std::int32_t received = 0;
};

// The second donor's awards that are due or received.
std::optional<std::vector<Award>> awardsOf(std::int32_t donor) {
    // Rows with any other state are left out. Only RecordNotAvailable marks a normal end of the
    // cursor; any other error makes the whole read nullopt, so the merge fails instead of copying
    // part of the set.
    if (!QXSELECT.sql("select id_davatelja, kategorija, primiopriznanje, datumprimitka from "
                      "evidencijapriznanja where id_davatelja=?",
                      {Value(std::int64_t{donor})})) {
        return std::nullopt;
    }
    std::vector<Award> awards;
    while (QXSELECT.next()) {
        const std::string state(rt::trim(QXSELECT->P3.view()));
        if (state == "NE" || state == "DA") {
            awards.push_back({static_cast<std::int32_t>(rt::valInteger(QXSELECT->P2.view())), state,
                              static_cast<std::int32_t>(rt::valInteger(QXSELECT->P4.view()))});
        }
    }
    if (rt::errorCode() != rt::error::RecordNotAvailable) {
        return std::nullopt;
    }
    return awards;
}

// The merge's writes, in the caller's transaction; the first failure is handed back.
rt::Status merge(std::int32_t first, std::int32_t second) {
    if (rt::Status found = readDonor(second); !found) {
        return found;
    }
    // The counts are kept in locals because reading the first donor overwrites the buffer.
    // Example: the second has 3 carried over and 5 recorded, the first 2 and 10; the first ends
    // with BROJDAVANJA 2+10+3+5 = 20 and BROJDARIVANJADO 0, and the second with 0 and 0.
    const std::int32_t carriedOver = DAVATELJI->BROJDARIVANJADO;
    const std::int32_t recorded = DAVATELJI->BROJDAVANJA;
    DAVATELJI->BROJDARIVANJADO = 0;
    DAVATELJI->BROJDAVANJA = 0;
    // The second donor is stored with zero counts before the first is changed, so a repeated merge
    // finds nothing left to add.
    if (!DAVATELJI.put()) {
        return failedNow("upis broja davanja davatelja ", second);
    }
    if (rt::Status found = readDonor(first); !found) {
        return found;
    }
    DAVATELJI->BROJDAVANJA =
        DAVATELJI->BROJDARIVANJADO + DAVATELJI->BROJDAVANJA + carriedOver + recorded;
    DAVATELJI->BROJDARIVANJADO = 0;
    if (!DAVATELJI.put()) {
        return failedNow("upis broja davanja davatelja ", first);
    }
    // Every donation row of the second donor now carries the first donor's ID.
    if (!EVIDENCIJA.sql("update evidencija set id_davatelja=? where id_davatelja=?",
                        {Value(std::int64_t{first}), Value(std::int64_t{second})})) {
        return failedNow("premještanje davanja davatelja ", second);
    }
    const auto awards = awardsOf(second);
    if (!awards) {
        return failedNow("čitanje priznanja davatelja ", second);
    }
    // The second donor's state and date replace whatever the first donor's row held. A category
    // that the first donor lacks is skipped, not created.
    for (const Award& award : *awards) {
        EVIDENCIJAPRIZNANJA.clear();
        EVIDENCIJAPRIZNANJA->ID_DAVATELJA = first;
        EVIDENCIJAPRIZNANJA->KATEGORIJA = award.category;
        // A failed get is a failure only when the error is something other than a missing row.
        if (!EVIDENCIJAPRIZNANJA.get(EV_KDAVATELJKATEGORIJA)) {
            if (!rt::data::noSuchRow()) {
                return failedNow("čitanje priznanja davatelja ", first);
            }
            continue; // a category in which the first donor has no row changes nothing
        }
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = award.state;
        EVIDENCIJAPRIZNANJA->DATUMPRIMITKA = award.received;
        if (!EVIDENCIJAPRIZNANJA.put()) {
            return failedNow("upis priznanja davatelja ", first);
        }
    }
    return {};
}

} // namespace

// The HistoryReason lives until the function returns, so it spans the whole save. A lost
// connection is reported by toldConnectionLost with its own message. Any other failure is shown in
// the exclamation box, with the failure's sentence after "|". Either way the function returns
// false.
bool SPOJIDAVATELJE(std::int32_t first, std::int32_t second) {
    // The rows the merge changes are kept in the history as the merge's.
    const services::HistoryReason reason(QXSELECT, "Spajanje davatelja");
    // In a transaction of its own, ended (committed or rolled back) before anything is told.
    const rt::Status merged =
        rt::data::runSave({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &QXSELECT},
                          [&] { return merge(first, second); });
    if (!merged) {
        const std::string notDone =
            rt::utf8ToCp1250("Davatelji nisu spojeni, ništa nije promijenjeno.");
        if (!services::toldConnectionLost(notDone, merged.failure())) {
            rt::ui::message(notDone + "|" + merged.failure().sentence(), rt::utf8ToCp1250("Greška"),
                            rt::ui::Icon::Exclamation);
        }
        return false;
    }
    rt::ui::message(rt::utf8ToCp1250("Evidencija ažurirana!"));
    return true;
}

} // namespace registers
