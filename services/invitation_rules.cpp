#include "services/invitation_rules.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel_files.h"

namespace shell {

namespace {

std::int32_t parameter(std::string_view name) {
    return static_cast<std::int32_t>(rt::valInteger(rt::trim(QSET(name).view())));
}

constexpr std::int64_t daysOf65Years = 65 * 365;

} // namespace

InvitationParameters readInvitationParameters(bool monthsZeroAs360) {
    InvitationParameters p;
    p.DANIDOZABRANE = parameter("DANIDOZABRANE");
    p.MJESECINEDAVANJA = parameter("MJESECINEDAVANJA");
    if (monthsZeroAs360 && p.MJESECINEDAVANJA == 0) {
        p.MJESECINEDAVANJA = 360;
    }
    p.ZABRANAMJ65GODINA = parameter("ZABRANAMJ65GODINA");
    p.ZABRANATRAJNAGODINE = parameter("ZABRANATRAJNAGODINE");
    return p;
}

bool passesAgeChecks(rt::DayNumber first, rt::DayNumber born, rt::DayNumber lastDonation,
                     const InvitationParameters& p, std::string_view donor) {
    const std::int64_t age = std::int64_t{first} - born;
    const std::string who = "Davatelj: " + std::string(donor);
    if (age >= std::int64_t{365} * p.ZABRANATRAJNAGODINE) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od ") +
                            rt::numberText(p.ZABRANATRAJNAGODINE) + " godina!",
                        "Kontrola 75", rt::ui::Icon::Exclamation);
        return false;
    }
    if (age >= daysOf65Years &&
        std::int64_t{lastDonation} > std::int64_t{first} - (30LL * p.ZABRANAMJ65GODINA - 7)) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od 65 godina!"),
                        "Kontrola 65", rt::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace shell
