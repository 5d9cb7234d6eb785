/*
 * Reads the four invitation parameters as whole numbers and builds the texts that name the missing
 * ones. It warns in one message and stops only when the age limit is not above 0. passesAgeChecks
 * then applies that limit and the over-65 interval donor by donor, with a message for each
 * refusal. The texts point the user to the parameter file by its name alone.
 */
#include "services/donor_rules/invitation_rules.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/message_box.h"
#include "services/datamodel/datamodel_files.h"

#include <algorithm>
#include <filesystem>

namespace shell {

namespace {

// 65 years of 365 days each, 23725 days, with no leap days, the same year length as the age limit
// check.
constexpr std::int64_t daysOf65Years = 65 * 365;

// The value of a parameter when it is a whole number (blanks aside); no value when it is
// missing, empty or no whole number.
std::optional<std::int32_t> wholeNumber(std::string_view name) {
    const auto value = namedParameter(name);
    if (!value) {
        return std::nullopt;
    }
    const std::string_view text = rt::trim(*value);
    // A leading minus is allowed. At most nine digits keeps the value within int32, so 999999999
    // passes and a ten-digit text counts as missing rather than overflowing.
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.size() <= digits || text.size() > digits + 9 ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rt::valInteger(text));
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string parameterFile() {
    // Only the file name of the configured path is kept; when there is none, setup_vm.inc is
    // named.
    const std::string file = std::filesystem::path(GLO_SETUP.clipped()).filename().string();
    return file.empty() ? std::string("setup_vm.inc") : file;
}

} // namespace

std::vector<std::string> missingInvitationParameters() {
    std::vector<std::string> missing;
    for (const std::string_view name : invitationParameterNames) {
        if (!wholeNumber(name)) {
            missing.emplace_back(name);
        }
    }
    return missing;
}

std::string missingParametersText(const std::vector<std::string>& missing, bool monthsZeroAs360) {
    const bool months =
        std::find(missing.begin(), missing.end(), "MJESECINEDAVANJA") != missing.end();
    return rt::utf8ToCp1250("Parametri poziva na akciju nisu podešeni:|") + joined(missing) + "|" +
           rt::utf8ToCp1250(monthsZeroAs360 && months
                                ? "Računaju se kao 0 (MJESECINEDAVANJA kao 360).|"
                                : "Računaju se kao 0.|") +
           rt::utf8ToCp1250("Upišite ih u datoteku parametara ") + parameterFile() + ".";
}

std::string noAgeLimitText(const std::vector<std::string>& missing, std::int32_t ageLimit) {
    const bool ageMissing =
        std::find(missing.begin(), missing.end(), "ZABRANATRAJNAGODINE") != missing.end();
    std::string text = ageMissing ? rt::utf8ToCp1250("Parametri poziva na akciju nisu podešeni:|") +
                                        joined(missing) + "|"
                                  : "ZABRANATRAJNAGODINE je " + std::to_string(ageLimit) + ".|";
    if (!ageMissing && !missing.empty()) {
        text += rt::utf8ToCp1250("Nisu podešeni ni: ") + joined(missing) + "|";
    }
    return text +
           rt::utf8ToCp1250("Bez dobi od koje se davatelj više ne poziva (ZABRANATRAJNAGODINE) "
                            "ni jedan davatelj ne bi bio pozvan.|Upišite je u datoteku "
                            "parametara ") +
           parameterFile() + rt::utf8ToCp1250(".|Ništa nije pripremljeno.");
}

std::optional<InvitationParameters> readInvitationParameters(bool monthsZeroAs360) {
    const auto value = [](std::string_view name) { return wholeNumber(name).value_or(0); };
    InvitationParameters p;
    p.DANIDOZABRANE = value("DANIDOZABRANE");
    p.MJESECINEDAVANJA = value("MJESECINEDAVANJA");
    // An explicit 0 also becomes 360 without being named as missing, since 0 is a whole number.
    if (monthsZeroAs360 && p.MJESECINEDAVANJA == 0) {
        p.MJESECINEDAVANJA = 360;
    }
    p.ZABRANAMJ65GODINA = value("ZABRANAMJ65GODINA");
    p.ZABRANATRAJNAGODINE = value("ZABRANATRAJNAGODINE");
    const std::vector<std::string> missing = missingInvitationParameters();
    const std::string caption = rt::utf8ToCp1250("Parametri");
    // A missing limit reads as 0 and stops here too; noAgeLimitText then lists the missing names
    // instead of the value.
    if (p.ZABRANATRAJNAGODINE <= 0) {
        // Every donor would be refused, each with a message of his own.
        rt::ui::message(noAgeLimitText(missing, p.ZABRANATRAJNAGODINE), caption,
                        rt::ui::Icon::Exclamation);
        return std::nullopt;
    }
    // The other missing parameters only warn, and the job goes on with them at 0.
    if (!missing.empty()) {
        rt::ui::message(missingParametersText(missing, monthsZeroAs360), caption,
                        rt::ui::Icon::Exclamation);
    }
    return p;
}

bool passesAgeChecks(rt::DayNumber first, rt::DayNumber born, rt::DayNumber lastDonation,
                     const InvitationParameters& p, std::string_view donor) {
    // Age in days as 64 bits, so the products with the parameters below cannot overflow.
    const std::int64_t age = std::int64_t{first} - born;
    const std::string who = "Davatelj: " + std::string(donor);
    // With ZABRANATRAJNAGODINE 75 the limit is 27375 days, and a donor exactly 27375 days old on
    // the first day is already refused.
    if (age >= std::int64_t{365} * p.ZABRANATRAJNAGODINE) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od ") +
                            rt::numberText(p.ZABRANATRAJNAGODINE) + " godina!",
                        "Kontrola 75", rt::ui::Icon::Exclamation);
        return false;
    }
    // From 23725 days of age the last donation must lie at or before first - (30 x
    // ZABRANAMJ65GODINA - 7). With 12 months that is 353 days back, so a donation 353 days before
    // passes and one 352 days before fails.
    if (age >= daysOf65Years &&
        std::int64_t{lastDonation} > std::int64_t{first} - (30LL * p.ZABRANAMJ65GODINA - 7)) {
        rt::ui::message(who + rt::utf8ToCp1250(" nije pozvan na akciju!|Ima više od 65 godina!"),
                        "Kontrola 65", rt::ui::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace shell
