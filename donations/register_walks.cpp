/*
 * Reads donor rows by number into the DAVATELJI buffer and collects donor numbers either in key
 * order or from an SQL statement. It also wraps the code-page, trimming, digit and message-box
 * helpers used for the jobs' texts.
 */
#include "donations/register_walks.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_tables.h"

namespace donations {

bool readDonorRow(std::int32_t donor) {
    // Cleared first so that no field of an earlier row stays in the buffer beside the number used
    // as the key.
    DAVATELJI.clear();
    DAVATELJI->ID = donor;
    return DAVATELJI.get(DA_PRIMARY);
}

std::vector<std::int32_t> donorNumbers() {
    std::vector<std::int32_t> donors;
    DAVATELJI.clear();
    if (DAVATELJI.set(DA_PRIMARY)) {
        while (DAVATELJI.next()) {
            donors.push_back(DAVATELJI->ID);
        }
    }
    return donors;
}

std::vector<std::int32_t> donorNumbers(std::string_view statement, bool& sent) {
    std::vector<std::int32_t> donors;
    // The list is empty both when the statement was refused and when it returned no rows; only
    // `sent` tells the two apart.
    sent = DAVATELJI.sql(statement);
    if (sent) {
        while (DAVATELJI.next()) {
            donors.push_back(DAVATELJI->ID);
        }
    }
    return donors;
}

namespace jobtexts {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string trimmed(std::string_view text) {
    return std::string(rt::clip(text));
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

void tell(const std::string& text) {
    rt::ui::message(text);
}

} // namespace jobtexts

} // namespace donations
