#include "services/donor_rules/ban_months.h"

#include "runtime/core/text.h"
#include "services/datamodel/datamodel_files.h"

#include <string>

namespace services {

namespace {

constexpr std::string_view menParameter = "ZABRANAMJM";
constexpr std::string_view womenParameter = "ZABRANAMJZ";

std::optional<int> months(std::string_view parameter) {
    const std::optional<std::string> value = namedParameter(parameter);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(rt::valInteger(rt::trim(*value)));
}

} // namespace

BanMonths BanMonths::read() {
    return BanMonths(months(menParameter), months(womenParameter));
}

BanMonths::BanMonths(const BanMonths& other)
    : men_(other.men_), women_(other.women_), menMissed_(other.menMissed_.load()),
      womenMissed_(other.womenMissed_.load()) {}

int BanMonths::forSex(std::string_view sex) const {
    const bool man = rt::clip(sex) == "M";
    const std::optional<int>& value = man ? men_ : women_;
    if (!value) {
        (man ? menMissed_ : womenMissed_) = true;
        return 0;
    }
    return *value;
}

void BanMonths::tellMissing() const {
    // QSET shows the message of a parameter that is not there.
    if (menMissed_) {
        static_cast<void>(QSET(menParameter));
    }
    if (womenMissed_) {
        static_cast<void>(QSET(womenParameter));
    }
}

} // namespace services
