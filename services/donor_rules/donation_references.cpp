#include "services/donor_rules/donation_references.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/donor_rules/parent_codes.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

namespace {

// A code of the donation row that follows the donor: where it names nothing, the donor's own
// code of that kind is taken, with its name, as the form takes it from the donor.
struct FollowsDonor {
    const rt::data::TableBase* parent;
    std::string_view keyField; // "NAS:SIFRANASELJA"
    // Takes the donor's code of this kind, with its name, into the row; answers the donor's
    // code (0 where he holds none).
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

const FollowsDonor followingTheDonor[] = {
    {&NASELJA, "NAS:SIFRANASELJA", donorsSettlement},
    {&ORGANIZACIJE, "ORG:ID", donorsOrganisation},
};

const FollowsDonor* followsDonor(const GoneCode& gone) {
    for (const FollowsDonor& f : followingTheDonor) {
        if (f.parent == gone.relation->parent) {
            return &f;
        }
    }
    return nullptr;
}

// The code of the donor, when it differs from the gone one and names a row: taken into the
// row. False when the donor has none such; none when a read failed.
std::optional<bool> followedTheDonor(const FollowsDonor& f, const GoneCode& gone,
                                     EvidencijaRecord& row) {
    if (row.ID_DAVATELJA == 0) {
        return false;
    }
    DAVATELJI.clear();
    DAVATELJI->ID = row.ID_DAVATELJA;
    if (!DAVATELJI.get(DA_PRIMARY)) {
        return rt::data::noSuchRow() ? std::optional<bool>(false) : std::nullopt;
    }
    EvidencijaRecord moved = row;
    const std::int32_t code = f.fromDonor(moved);
    if (code == 0 || code == gone.code) {
        return false;
    }
    const auto standing = standingCodes(*gone.relation->parent, f.keyField, {code});
    if (!standing) {
        return std::nullopt;
    }
    if (standing->contains(code)) {
        row = moved;
        return true;
    }
    return false;
}

rt::Failure readFailed() {
    return rt::Failure::now(rt::utf8ToCp1250("provjera šifara davanja"));
}

} // namespace

rt::Status checkDonationReferences(EvidencijaRecord& row) {
    const auto gone = goneParentCodes(EVIDENCIJA, {reinterpret_cast<const std::byte*>(&row)});
    if (!gone) {
        return readFailed();
    }
    for (const GoneCode& g : *gone) {
        const FollowsDonor* follows = followsDonor(g);
        if (follows == nullptr) {
            return codeGoneFailure(*g.relation->parent, g.code);
        }
        const auto followed = followedTheDonor(*follows, g, row);
        if (!followed) {
            return readFailed();
        }
        if (!*followed) {
            return codeGoneFailure(*g.relation->parent, g.code);
        }
    }
    return {};
}

} // namespace services
