#include "donations/register_walks.h"

#include "shell/services/datamodel_tables.h"

namespace donations {

bool readDonorRow(std::int32_t donor) {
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
    sent = DAVATELJI.sql(statement);
    if (sent) {
        while (DAVATELJI.next()) {
            donors.push_back(DAVATELJI->ID);
        }
    }
    return donors;
}

} // namespace donations
