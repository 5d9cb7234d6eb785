#include "services/donor_rules/donation_dates.h"

#include "runtime/core/date.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/data/bound_statement.h"
#include "services/datamodel/datamodel_files.h"
#include "services/layouts/check_open.h"

namespace services {

std::int32_t banUntil(std::int32_t lastDonation, int months) {
    int month = rt::month(lastDonation) + months;
    int year = rt::year(lastDonation);
    if (month > 12) {
        year += 1;
        month -= 12;
    }
    return rt::date(month, rt::day(lastDonation), year);
}

void setDonationDates(DavateljiRecord& donor, std::int32_t latestRow, int months,
                      std::int32_t removedRow) {
    if (latestRow != 0) {
        donor.DATZADDARIVANJA = latestRow;
    } else if (removedRow != 0 && donor.DATZADDARIVANJA == removedRow) {
        donor.DATZADDARIVANJA = 0;
    }
    const std::int32_t last = donor.DATZADDARIVANJA;
    const bool banned = last != 0 && !rt::trim(donor.SPOL.view()).empty();
    donor.ZABRANADARIVANJADO = banned ? banUntil(last, months) : 0;
}

std::optional<std::int32_t> lastDonationOf(std::int32_t donor) {
    const auto found = lastDonationsOf({donor});
    if (!found) {
        return std::nullopt;
    }
    const auto last = found->find(donor);
    return last == found->end() ? 0 : last->second;
}

std::optional<std::map<std::int32_t, std::int32_t>>
lastDonationsOf(const std::set<std::int32_t>& donors) {
    std::map<std::int32_t, std::int32_t> latest;
    if (donors.empty()) {
        return latest;
    }
    CHECKOPEN(QXSELECT, 1);
    rt::data::BoundStatement s("select id_davatelja, max(datum) from evidencija where "
                               "id_davatelja in (");
    bool first = true;
    for (const std::int32_t donor : donors) {
        s << (first ? "" : ",") << rt::data::Value(std::int64_t{donor});
        first = false;
    }
    s << ") group by id_davatelja";
    if (!QXSELECT.sql(s.text(), s.parameters())) {
        return std::nullopt;
    }
    while (QXSELECT.next()) {
        latest[static_cast<std::int32_t>(rt::valInteger(rt::trim(QXSELECT->P1.view())))] =
            static_cast<std::int32_t>(rt::valInteger(rt::trim(QXSELECT->P2.view())));
    }
    if (rt::errorCode() != rt::error::RecordNotAvailable && rt::errorCode() != rt::error::None) {
        return std::nullopt;
    }
    return latest;
}

} // namespace services
