#include "services/donor_rules/donation_references.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/layouts/check_open.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

namespace {

// A code of the donation row and the table whose row it names.
struct Reference {
    std::string_view table; // "naselja"
    std::string_view key;   // "sifranaselja"
    std::string_view what;  // "Naselje" (UTF-8)
    std::int32_t EvidencijaRecord::*code;
    // Takes the donor's code of this kind, with its name, into the row; none where the donor
    // holds no code of this kind. Answers the donor's code.
    std::int32_t (*fromDonor)(EvidencijaRecord&);
};

std::int32_t donorsSettlement(EvidencijaRecord& row) {
    row.SIFRAMJESTA = DAVATELJI->ID_PREBIVALISTA;
    row.MJESTO = DAVATELJI->MJESTO.view();
    return row.SIFRAMJESTA;
}

std::int32_t donorsOrganisation(EvidencijaRecord& row) {
    row.IDORG = DAVATELJI->ID_ORGANIZACIJE;
    row.ORGANIZACIJA = DAVATELJI->NAZIVORGANIZACIJE.view();
    return row.IDORG;
}

const Reference references[] = {
    {"naselja", "sifranaselja", "Naselje", &EvidencijaRecord::SIFRAMJESTA, donorsSettlement},
    {"organizacije", "id", "Organizacija", &EvidencijaRecord::IDORG, donorsOrganisation},
    {"davalista", "id", "Davalište", &EvidencijaRecord::ID_DAVALISTA, nullptr},
    {"akcije", "id", "Akcija", &EvidencijaRecord::ID_AKCIJE, nullptr},
};

// Whether a row of the table holds the code, read with a shared lock kept to the end of the
// transaction; none when the server refused the read.
std::optional<bool> namesARow(const Reference& r, std::int32_t code) {
    CHECKOPEN(QXSELECT, 1);
    if (!QXSELECT.sql("select count(*) from " + std::string(r.table) + " where " +
                      std::string(r.key) + "=" + rt::numberText(code) + " lock in share mode") ||
        !QXSELECT.next()) {
        return std::nullopt;
    }
    return rt::valInteger(rt::trim(QXSELECT->P1.view())) != 0;
}

rt::Failure readFailed(const Reference& r) {
    return rt::Failure::now(rt::utf8ToCp1250("provjera šifre: ") + std::string(r.table));
}

// The code of the donor, when it differs from the row's and names a row: taken into the row.
// False when the donor has none such; none when a read failed.
std::optional<bool> followedTheDonor(const Reference& r, EvidencijaRecord& row) {
    if (r.fromDonor == nullptr || row.ID_DAVATELJA == 0) {
        return false;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = row.ID_DAVATELJA;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        return rt::data::noSuchRow() ? std::optional<bool>(false) : std::nullopt;
    }
    EvidencijaRecord moved = row;
    const std::int32_t code = r.fromDonor(moved);
    if (code == 0 || code == row.*r.code) {
        return false;
    }
    const auto stands = namesARow(r, code);
    if (stands && *stands) {
        row = moved;
    }
    return stands;
}

} // namespace

rt::Status checkDonationReferences(EvidencijaRecord& row) {
    for (const Reference& r : references) {
        const std::int32_t code = row.*r.code;
        if (code == 0) {
            continue;
        }
        const auto stands = namesARow(r, code);
        if (!stands) {
            return readFailed(r);
        }
        if (*stands) {
            continue;
        }
        const auto followed = followedTheDonor(r, row);
        if (!followed) {
            return readFailed(r);
        }
        if (!*followed) {
            return rt::Failure::plain(
                rt::utf8ToCp1250(std::string(r.what) + " sa šifrom " + rt::numberText(code) +
                                 " više ne postoji: druga radna stanica promijenila je šifru "
                                 "ili obrisala podatak; odaberite ponovno."));
        }
    }
    return {};
}

} // namespace services
