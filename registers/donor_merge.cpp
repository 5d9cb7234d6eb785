#include "registers/donor_merge.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel_tables.h"
#include "services/standard_warning.h"

#include <optional>
#include <string>
#include <vector>

namespace registers {

namespace {

using rt::data::Value;

// The error code and its text; for a refusal of the server (90) the server's own text.
void tellError() {
    rt::ui::message(rt::numberText(rt::errorCode()) + " " + services::describeLastError().text);
}

bool readDonor(std::int32_t id) {
    DAVATELJI.clear();
    DAVATELJI->ID = id;
    if (DAVATELJI.get(DA_PRIMARY)) {
        return true;
    }
    rt::ui::message("Davatelj s ID-om: " + rt::numberText(id) + " ne postoji u evidenciji!!!",
                    rt::utf8ToCp1250("Greška"), rt::ui::Icon::Exclamation);
    return false;
}

struct Award {
    std::int32_t category = 0;
    std::string state;
    std::int32_t received = 0;
};

// The second donor's awards that are due or received.
std::optional<std::vector<Award>> awardsOf(std::int32_t donor) {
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

bool merge(std::int32_t first, std::int32_t second) {
    if (!readDonor(second)) {
        return false;
    }
    const std::int32_t carriedOver = DAVATELJI->BROJDARIVANJADO;
    const std::int32_t recorded = DAVATELJI->BROJDAVANJA;
    DAVATELJI->BROJDARIVANJADO = 0;
    DAVATELJI->BROJDAVANJA = 0;
    if (!DAVATELJI.put()) {
        tellError();
        return false;
    }
    if (!readDonor(first)) {
        return false;
    }
    DAVATELJI->BROJDAVANJA =
        DAVATELJI->BROJDARIVANJADO + DAVATELJI->BROJDAVANJA + carriedOver + recorded;
    DAVATELJI->BROJDARIVANJADO = 0;
    if (!DAVATELJI.put()) {
        tellError();
        return false;
    }
    if (!EVIDENCIJA.sql("update evidencija set id_davatelja=? where id_davatelja=?",
                        {Value(std::int64_t{first}), Value(std::int64_t{second})})) {
        tellError();
        return false;
    }
    const auto awards = awardsOf(second);
    if (!awards) {
        tellError();
        return false;
    }
    for (const Award& award : *awards) {
        EVIDENCIJAPRIZNANJA.clear();
        EVIDENCIJAPRIZNANJA->ID_DAVATELJA = first;
        EVIDENCIJAPRIZNANJA->KATEGORIJA = award.category;
        if (!EVIDENCIJAPRIZNANJA.get(EV_KDAVATELJKATEGORIJA)) {
            continue; // a category in which the first donor has no row changes nothing
        }
        EVIDENCIJAPRIZNANJA->PRIMIOPRIZNANJE = award.state;
        EVIDENCIJAPRIZNANJA->DATUMPRIMITKA = award.received;
        if (!EVIDENCIJAPRIZNANJA.put()) {
            tellError();
            return false;
        }
    }
    return true;
}

} // namespace

bool SPOJIDAVATELJE(std::int32_t first, std::int32_t second) {
    rt::data::Transaction transaction({&DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &QXSELECT});
    if (!transaction.started()) {
        tellError();
        return false;
    }
    if (!merge(first, second)) {
        transaction.rollback();
        return false;
    }
    if (!transaction.commit()) {
        tellError();
        return false;
    }
    rt::ui::message(rt::utf8ToCp1250("Evidencija ažurirana!"));
    return true;
}

} // namespace registers
