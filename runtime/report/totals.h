#pragma once

// The running values of the total controls of a report.

#include "runtime/core/decimal.h"
#include "runtime/report/layout.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace rt::report {

class Totals {
public:
    // Starts every total of the layout at 0.
    void reset(const Layout& layout);

    // Adds the band's print to every total whose source control is in `band`: a sum takes
    // the source's text as a number (a text that is not a number adds 0), a count counts.
    void add(const Layout& layout, const Band& band);

    // Starts the totals that reset with `reset` (and, for groups, belong to `group`) at 0.
    void restart(const Layout& layout, TotalReset reset, std::string_view group = {});

    // The value of the total control `name` (0 when it has none): a sum at 2 places, a
    // count at 0.
    Decimal value(std::string_view name) const;

    // The value as the control shows it.
    static std::string format(const Total& total, const Decimal& value);

private:
    struct Running {
        TotalKind kind = TotalKind::Sum;
        Decimal sum;
        std::int64_t count = 0;
    };
    std::map<std::string, Running, std::less<>> running_;
};

} // namespace rt::report
