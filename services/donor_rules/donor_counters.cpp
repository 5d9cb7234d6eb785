#include "services/donor_rules/donor_counters.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/text.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/donation_dates.h"
#include "services/donor_rules/vrati.h"
#include "services/layouts/check_open.h"
#include "services/messages/connection_lost.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// What failed about one award row of the donor, with the thread's error now.
rt::Failure awardRowFailure(const char* utf8Step, std::int32_t donor, std::int32_t category) {
    return rt::Failure::now(rt::utf8ToCp1250(utf8Step) + rt::numberText(category) +
                            rt::utf8ToCp1250(") davatelja ") + rt::numberText(donor));
}

// Whether the rows of a read came to their end (or to a row past the ones wanted) rather than
// to a failure.
bool readEndedWell() {
    return rt::errorCode() == rt::error::None || rt::errorCode() == rt::error::RecordNotAvailable;
}

} // namespace

namespace services {

std::string_view awardState(std::int32_t minimum, std::int32_t donations,
                            std::string_view current) {
    if (minimum > donations) {
        return "XX";
    }
    return rt::clip(current) == "DA" ? "DA" : "NE";
}

bool addAwardRow(RowNumbers& numbers) {
    return numbers.add();
}

void fillNotDueAwardRow() {
    EVIDENCIJAPRIZNANJA.clear();
    EVIDENCIJAPRIZNANJA->ID_DAVATELJA = DAVATELJI->ID;
    EVIDENCIJAPRIZNANJA->PREZIME = DAVATELJI->PREZIME.view();
    EVIDENCIJAPRIZNANJA->IME = DAVATELJI->IME.view();
    EVIDENCIJAPRIZNANJA->KATEGORIJA = KATPRIZNANJA->ID;
    EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = "XX";
}

bool addNotDueAwardRow(RowNumbers& numbers) {
    fillNotDueAwardRow();
    return addAwardRow(numbers);
}

} // namespace services

namespace services {

bool lockDonors(const std::vector<std::int32_t>& donors) {
    std::vector<std::int32_t> ids = donors;
    std::erase(ids, 0);
    if (ids.empty()) {
        return true;
    }
    std::sort(ids.begin(), ids.end());
    std::string list;
    for (const std::int32_t id : ids) {
        list += (list.empty() ? "" : ",") + rt::numberText(id);
    }
    CHECKOPEN(QXSELECT, 1);
    if (!QXSELECT.sql("select id from davatelji where id in (" + list +
                      ") order by id for update")) {
        return false;
    }
    while (QXSELECT.next()) {
    }
    return rt::errorCode() == rt::error::RecordNotAvailable || rt::errorCode() == 0;
}

rt::Status writeDonationDates(std::int32_t donor, const BanMonths& ban, std::int32_t removedRow,
                              CountChange counts) {
    CHECKOPEN(DAVATELJI);
    CHECKOPEN(EVIDENCIJA);
    DAVATELJI->ID = donor;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        if (rt::data::noSuchRow()) {
            return {};
        }
        return rt::Failure::now(rt::utf8ToCp1250("čitanje davatelja ") + rt::numberText(donor));
    }
    const auto last = lastDonationOf(donor);
    if (!last) {
        return rt::Failure::now(rt::utf8ToCp1250("čitanje datuma zadnjeg davanja"));
    }
    const std::int32_t lastBefore = DAVATELJI->DATZADDARIVANJA;
    const std::int32_t banBefore = DAVATELJI->ZABRANADARIVANJADO;
    setDonationDates(*DAVATELJI, *last, ban.forSex(DAVATELJI->SPOL.view()), removedRow);
    DAVATELJI->BROJDAVANJA += counts.recorded;
    DAVATELJI->BROJDARIVANJADO += counts.carried;
    if (DAVATELJI->DATZADDARIVANJA == lastBefore && DAVATELJI->ZABRANADARIVANJADO == banBefore &&
        counts.recorded == 0 && counts.carried == 0) {
        // Right already (the drive's window recomputes them after every form, when the save
        // has written them): a write that changes nothing would still make the transaction a
        // writing one, its commit flushed to disk and, on a cluster, sent to every node.
        return {};
    }
    if (!DAVATELJI.put()) {
        return rt::Failure::now(rt::utf8ToCp1250(counts.recorded == 0 && counts.carried == 0
                                                     ? "upis datuma zadnjeg davanja i zabrane"
                                                     : "upis broja davanja, datuma zadnjeg "
                                                       "davanja i zabrane"));
    }
    return {};
}

} // namespace services

rt::Status AZURIRAJDATUMEDAVANJAZABRANE(std::int32_t XIDDAVATELJA) {
    CHECKOPEN(DAVATELJI);
    CHECKOPEN(EVIDENCIJA);
    CHECKOPEN(QXSELECT, 1);
    const services::BanMonths ban = services::BanMonths::read();
    if (rt::data::inTransaction()) {
        // The caller's transaction decides: it rolls back on a failure and tells it, as it
        // tells a parameter that is not set.
        return services::writeDonationDates(XIDDAVATELJA, ban);
    }
    // The donor's row stays locked from the read to the write, so that a save of another
    // workstation waits instead of making the write fail.
    const rt::Status written =
        rt::data::runSave({&DAVATELJI, &EVIDENCIJA, &QXSELECT}, [&]() -> rt::Status {
            if (!services::lockDonors({XIDDAVATELJA})) {
                return rt::Failure::now(rt::utf8ToCp1250("zaključavanje davatelja"));
            }
            return services::writeDonationDates(XIDDAVATELJA, ban);
        });
    ban.tellMissing();
    if (!written) {
        const std::string notDone =
            rt::utf8ToCp1250("Nije upisano!!!Greška kod ažuriranja davatelja ") +
            rt::numberText(XIDDAVATELJA);
        if (!services::toldConnectionLost(notDone, written.failure())) {
            rt::ui::message(notDone + "|" + written.failure().sentence());
        }
    }
    return written;
}

rt::Status AZURIRAJPRIZNANJA(std::int32_t XDAVATELJ, std::string_view XSPOL,
                             std::int32_t XBRDAVANJA) {
    CHECKOPEN(KATPRIZNANJA, 1);
    CHECKOPEN(DAVATELJI, 1);
    CHECKOPEN(EVIDENCIJAPRIZNANJA, 1);
    services::RowNumbers numbers(EVIDENCIJAPRIZNANJA, "EV:ID");
    DAVATELJI->ID = XDAVATELJ;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        if (!rt::data::noSuchRow()) {
            return rt::Failure::now(rt::utf8ToCp1250("čitanje davatelja ") +
                                    rt::numberText(XDAVATELJ));
        }
        return rt::Failure::plain("Davatelj s ID-om: " + rt::numberText(XDAVATELJ) +
                                  " ne postoji u evidenciji");
    }
    const std::string sex = XSPOL.empty() ? std::string(" ") : std::string(XSPOL.substr(0, 1));
    // The donor's award rows, read at once: their state and where each stands.
    struct Held {
        std::string state;
        rt::data::Position position;
    };
    std::map<std::int32_t, Held> held;
    EVIDENCIJAPRIZNANJA.clear();
    EVIDENCIJAPRIZNANJA->ID_DAVATELJA = XDAVATELJ;
    EVIDENCIJAPRIZNANJA.setFetchSize(64);
    if (EVIDENCIJAPRIZNANJA.setFromBuffer(EV_KDAVATELJKATEGORIJA)) {
        while (EVIDENCIJAPRIZNANJA.next() && EVIDENCIJAPRIZNANJA->ID_DAVATELJA == XDAVATELJ) {
            held[EVIDENCIJAPRIZNANJA->KATEGORIJA] = {
                std::string(EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE.view()),
                EVIDENCIJAPRIZNANJA.position()};
        }
    }
    // Rows missed by a failed read would be added a second time.
    if (!readEndedWell()) {
        return rt::Failure::now(rt::utf8ToCp1250("čitanje priznanja davatelja ") +
                                rt::numberText(XDAVATELJ));
    }
    KATPRIZNANJA.clear();
    KATPRIZNANJA->SPOL = sex;
    KATPRIZNANJA->MIN = 1;
    KATPRIZNANJA.setFetchSize(64);
    if (!KATPRIZNANJA.setFromBuffer(KAT_KSPOLBROJ)) {
        return rt::Failure::now(rt::utf8ToCp1250("čitanje kategorija priznanja"));
    }
    while (KATPRIZNANJA.next() && KATPRIZNANJA->SPOL == sex) {
        const auto row = held.find(KATPRIZNANJA->ID);
        if (row == held.end()) {
            EVIDENCIJAPRIZNANJA.clear();
            EVIDENCIJAPRIZNANJA->ID_DAVATELJA = XDAVATELJ;
            EVIDENCIJAPRIZNANJA->PREZIME = std::string(rt::trim(DAVATELJI->PREZIME.view()));
            EVIDENCIJAPRIZNANJA->IME = std::string(rt::trim(DAVATELJI->IME.view()));
            EVIDENCIJAPRIZNANJA->KATEGORIJA = KATPRIZNANJA->ID;
            EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE =
                services::awardState(KATPRIZNANJA->MIN, XBRDAVANJA, "");
            if (!services::addAwardRow(numbers)) {
                return awardRowFailure("dodavanje priznanja (kategorija ", XDAVATELJ,
                                       KATPRIZNANJA->ID);
            }
            continue;
        }
        const std::string_view state =
            services::awardState(KATPRIZNANJA->MIN, XBRDAVANJA, row->second.state);
        if (rt::clip(state) == rt::clip(row->second.state)) {
            continue; // the row holds its state already: writing it back would change nothing
        }
        if (!EVIDENCIJAPRIZNANJA.reget(row->second.position)) {
            return awardRowFailure("čitanje priznanja (kategorija ", XDAVATELJ, KATPRIZNANJA->ID);
        }
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = state;
        if (!EVIDENCIJAPRIZNANJA.put()) {
            return awardRowFailure("upis priznanja (kategorija ", XDAVATELJ, KATPRIZNANJA->ID);
        }
    }
    if (!readEndedWell()) {
        return rt::Failure::now(rt::utf8ToCp1250("čitanje kategorija priznanja"));
    }
    return {};
}
