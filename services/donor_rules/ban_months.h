#pragma once

// The months of the donation ban, ZABRANAMJM for men and ZABRANAMJZ for everyone else, read
// from the parameter file before a save's transaction opens: a save asks no person anything
// while it holds rows locked. A parameter that is not set counts as 0 months, and once the
// transaction has ended the message of QSET ("Parametar nije podešen") names it, when the save
// needed it.
//
//   const services::BanMonths ban = services::BanMonths::read();
//   ... the transaction: ban.forSex(DAVATELJI->SPOL.view()) ...
//   ban.tellMissing();

#include <atomic>
#include <optional>
#include <string_view>

namespace services {

class BanMonths {
public:
    // Both parameters as the parameter file holds them now; says nothing.
    static BanMonths read();

    BanMonths(const BanMonths& other);
    BanMonths& operator=(const BanMonths&) = delete;

    // The months for a donor of the sex ("M" men, anything else the other parameter); 0 for a
    // parameter that is not set, which is then noted for tellMissing. Threads may ask at once.
    int forSex(std::string_view sex) const;

    // Shows the message of QSET for each parameter that forSex found missing. Never inside a
    // transaction: called after the save's transaction has ended.
    void tellMissing() const;

private:
    BanMonths(std::optional<int> men, std::optional<int> women) : men_(men), women_(women) {}

    std::optional<int> men_;
    std::optional<int> women_;
    mutable std::atomic<bool> menMissed_ = false;
    mutable std::atomic<bool> womenMissed_ = false;
};

} // namespace services
