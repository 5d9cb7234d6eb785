/*
 * Reads the invitation parameters by name and checks a donor's age before an invitation.
 * readInvitationParameters first makes sure every name in invitationParameterNames is set and not
 * blank; otherwise it names the missing ones to the user and returns nothing. passesAgeChecks uses
 * the values it returns and shows a message for each refusal.
 */
#include "services/invitation_rules.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel_files.h"

#include <filesystem>

namespace shell {

namespace {

// The trimmed text of the named parameter, taken as a number and narrowed to 32 bits.
std::int32_t parameter(std::string_view name) {
    return static_cast<std::int32_t>(rt::valInteger(rt::trim(namedParameter(name).value_or(""))));
}

// Sixty-five years of 365 days each, leap days ignored: 23725 days.
constexpr std::int64_t daysOf65Years = 65 * 365;

} // namespace

std::vector<std::string> missingInvitationParameters() {
    std::vector<std::string> missing;
    for (const std::string_view name : invitationParameterNames) {
        const auto value = namedParameter(name);
        if (!value || rt::trim(*value).empty()) {
            missing.emplace_back(name);
        }
    }
    return missing;
}

std::string missingParametersText(const std::vector<std::string>& missing) {
    std::string names;
    for (const std::string& name : missing) {
        names += (names.empty() ? "" : ", ") + name;
    }
    // Only the file name of the parameter file's path is shown, with a fixed name when that path
    // is empty.
    const std::string file = std::filesystem::path(GLO_SETUP.clipped()).filename().string();
    return rt::utf8ToCp1250("Parametri poziva na akciju nisu podešeni:|") + names + "|" +
           rt::utf8ToCp1250("Upišite ih u datoteku parametara ") +
           (file.empty() ? std::string("setup_vm.inc") : file) +
           rt::utf8ToCp1250(".|Ništa nije pripremljeno.");
}

std::optional<InvitationParameters> readInvitationParameters(bool monthsZeroAs360) {
    if (const auto missing = missingInvitationParameters(); !missing.empty()) {
        rt::ui::message(missingParametersText(missing), rt::utf8ToCp1250("Parametri"),
                        rt::ui::Icon::Exclamation);
        return std::nullopt;
    }
    InvitationParameters p;
    p.DANIDOZABRANE = parameter("DANIDOZABRANE");
    p.MJESECINEDAVANJA = parameter("MJESECINEDAVANJA");
    // When asked, a zero count of months is read as 360.
    if (monthsZeroAs360 && p.MJESECINEDAVANJA == 0) {
        p.MJESECINEDAVANJA = 360;
    }
    p.ZABRANAMJ65GODINA = parameter("ZABRANAMJ65GODINA");
    p.ZABRANATRAJNAGODINE = parameter("ZABRANATRAJNAGODINE");
    return p;
}

bool passesAgeChecks(rt::DayNumber first, rt::DayNumber born, rt::DayNumber lastDonation,
                     const InvitationParameters& p, std::string_view donor) {
    // The age in days at the date `first`.
    const std::int64_t age = std::int64_t{first} - born;
    const std::string who = "Davatelj: " + std::string(donor);
    // With ZABRANATRAJNAGODINE at 75, donors are refused from 27375 days of age.
    if (age >= std::int64_t{365} * p.ZABRANATRAJNAGODINE) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od ") +
                            rt::numberText(p.ZABRANATRAJNAGODINE) + " godina!",
                        "Kontrola 75", rt::ui::Icon::Exclamation);
        return false;
    }
    // A donor of 65 or older is refused when the last donation falls within 30×months−7 days
    // before `first`. With 6 months that is 173 days: a donation 100 days before is refused, one
    // 180 days before passes.
    if (age >= daysOf65Years &&
        std::int64_t{lastDonation} > std::int64_t{first} - (30LL * p.ZABRANAMJ65GODINA - 7)) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od 65 godina!"),
                        "Kontrola 65", rt::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace shell
