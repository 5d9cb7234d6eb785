/*
 * Keeps one running sum or count per total control, keyed by the control's name. Every operation
 * walks the layout for String controls whose content is Total, so it finds total controls added to
 * the layout after reset too. Report adds each printed band and restarts the totals per page or
 * per group; format turns a value into the control's text.
 */
#include "runtime/report/totals.h"

#include <algorithm>

namespace rt::report {

namespace {

template <typename Visit>
void forEachTotal(const Layout& layout, Visit visit) {
    for (const Band& band : layout.bands) {
        for (const Control& control : band.controls) {
            if (control.kind == ControlKind::String && control.content == Content::Total) {
                visit(control);
            }
        }
    }
}

const Control* controlIn(const Band& band, std::string_view name) {
    const auto found = std::find_if(band.controls.begin(), band.controls.end(),
                                    [&](const Control& c) { return c.name == name; });
    return found == band.controls.end() ? nullptr : &*found;
}

} // namespace

void Totals::reset(const Layout& layout) {
    running_.clear();
    forEachTotal(layout, [&](const Control& control) {
        // The kind is stored so that value() knows whether to read the count or the sum.
        running_[control.name] = Running{control.total.kind, {}, 0};
    });
}

void Totals::add(const Layout& layout, const Band& band) {
    forEachTotal(layout, [&](const Control& control) {
        // The source is looked up by name only in the printed band; a total whose source lies
        // elsewhere ignores this band.
        const Control* source = controlIn(band, control.total.source);
        if (source == nullptr) {
            return;
        }
        Running& running = running_[control.name];
        // The kind is read from the layout again on each print, since the layout may change
        // between bands.
        running.kind = control.total.kind;
        if (running.kind == TotalKind::Count) {
            ++running.count;
        } else {
            running.sum += numberFromText(source->text);
        }
    });
}

void Totals::restart(const Layout& layout, TotalReset reset, std::string_view group) {
    forEachTotal(layout, [&](const Control& control) {
        if (control.total.reset == reset &&
            (reset != TotalReset::Group || control.total.group == group)) {
            running_[control.name] = Running{control.total.kind, {}, 0};
        }
    });
}

Decimal Totals::value(std::string_view name) const {
    const auto found = running_.find(name);
    if (found == running_.end()) {
        return {};
    }
    if (found->second.kind == TotalKind::Count) {
        return Decimal(found->second.count);
    }
    // A sum of 1.5 comes back as 1.50.
    return found->second.sum.rescaled(2);
}

std::string Totals::format(const Total& total, const Decimal& value) {
    if (total.blankWhenZero && value.isZero()) {
        return {};
    }
    // Counts and totals with decimals 0 show whole numbers, and any other value of decimals shows
    // 2 places; with a ',' separator, 12.50 shows as 12,50.
    const int places = total.kind == TotalKind::Count || total.decimals == 0 ? 0 : 2;
    std::string text = value.rescaled(places).toString();
    if (places > 0 && total.decimalSeparator != '.') {
        std::replace(text.begin(), text.end(), '.', total.decimalSeparator);
    }
    return text;
}

} // namespace rt::report
