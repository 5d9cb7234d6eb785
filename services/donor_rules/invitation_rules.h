#pragma once

// The invitation rules of a blood drive that every list, fill and postcard preparation of a
// drive shares: the four named parameters and the two age checks made donor by donor (the
// other rules are conditions of each caller's statement).

#include "runtime/core/date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct InvitationParameters {
    std::int32_t DANIDOZABRANE = 0;       // days after the drive by which the ban must end
    std::int32_t MJESECINEDAVANJA = 0;    // months of 30 days back to the last donation
    std::int32_t ZABRANAMJ65GODINA = 0;   // months of 30 days, less 7 days, from 65 years on
    std::int32_t ZABRANATRAJNAGODINE = 0; // the age from which no donor is invited
};

inline constexpr std::array<std::string_view, 4> invitationParameterNames = {
    "DANIDOZABRANE", "MJESECINEDAVANJA", "ZABRANAMJ65GODINA", "ZABRANATRAJNAGODINE"};

// The names of the four parameters that the office's parameter file does not set (no line, an
// empty value, or a value that is no whole number), in the order above.
std::vector<std::string> missingInvitationParameters();

// The text that names the missing parameters and says that they count as 0 (with
// `monthsZeroAs360`, MJESECINEDAVANJA as 360).
std::string missingParametersText(const std::vector<std::string>& missing, bool monthsZeroAs360);

// The text that says that without an age limit nobody would be invited and nothing was
// prepared, naming the missing parameters, or the age limit `ageLimit` as it is set when it
// is set but not above 0.
std::string noAgeLimitText(const std::vector<std::string>& missing, std::int32_t ageLimit);

// The parameters as whole numbers, a missing one counting as 0; with `monthsZeroAs360`,
// MJESECINEDAVANJA 0 counts as 360. A missing parameter is named in one message and the job
// goes on with it; only ZABRANATRAJNAGODINE missing or not above 0 (every donor refused, each
// with a message) stops it: one message, and the answer is nothing.
std::optional<InvitationParameters> readInvitationParameters(bool monthsZeroAs360);

// The two age checks on the drive's first day `first`: the age (first - born) / 365 must lie
// below ZABRANATRAJNAGODINE; from 65 years on (23725 days) the last donation must lie at
// least 30 x ZABRANAMJ65GODINA - 7 days before `first`. A donor who fails gets the message
// "Kontrola 75" or "Kontrola 65" naming him as `donor`, and the answer is false.
bool passesAgeChecks(rt::DayNumber first, rt::DayNumber born, rt::DayNumber lastDonation,
                     const InvitationParameters& parameters, std::string_view donor);

} // namespace shell
