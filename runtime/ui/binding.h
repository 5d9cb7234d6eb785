#pragma once

// A control's bound variable: any of the runtime's value types, shown through the control's
// picture (display) and read back through it when the user completes the control (update).

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt::ui {

// The whole numbers a variable holds, so that a number its picture reads but its type cannot
// hold is told with the bound it passed.
struct NumberRange {
    long long lowest = 0;
    long long highest = 0;
};

struct Binding {
    std::string name; // the variable's name, "LOZ:KORIME"
    // The variable as the control shows it through a picture (none: as it is).
    std::function<std::string(std::string_view picture)> show;
    // Reads a shown or typed text back into the variable; false (variable unchanged) when the
    // text does not fit the picture or the variable's type.
    std::function<bool(std::string_view text, std::string_view picture)> store;
    // The value as plain text, and setting it from one (check box and radio values).
    std::function<std::string()> raw;
    std::function<void(std::string_view)> assignRaw;
    // For a whole-number variable, what its type holds; none for any other.
    std::optional<NumberRange> range;

    explicit operator bool() const noexcept { return static_cast<bool>(show); }
};

// A shown or typed text read back through a picture (none: as it reads), as a binding's
// store reads it; false, `value` unchanged, when the text does not fit the picture or a
// number picture cannot show the value (rt::numberFault). A blank text without a picture
// reads as 0.
bool readInteger(std::string_view text, std::string_view picture, long long& value);
// The number is held with `scale` places.
bool readDecimal(std::string_view text, std::string_view picture, int scale, Decimal& value);
bool readText(std::string_view text, std::string_view picture, std::string& value);
// A text shown through a picture (none: as it is).
std::string showText(std::string_view text, std::string_view picture);

namespace detail {

template <class T>
concept TextVariable = FixedText<T> || std::same_as<T, std::string>;

template <class T>
concept IntegerVariable = std::integral<T> && !std::same_as<T, bool>;

} // namespace detail

// What an integer type holds, within what a long long holds.
template <detail::IntegerVariable T>
constexpr NumberRange rangeOf() {
    constexpr auto longest = std::numeric_limits<long long>::max();
    constexpr auto highest = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    return {static_cast<long long>(std::numeric_limits<T>::min()),
            highest > static_cast<unsigned long long>(longest) ? longest
                                                               : static_cast<long long>(highest)};
}

template <detail::TextVariable T>
Binding bind(T& variable, std::string name = {}) {
    Binding binding;
    binding.name = std::move(name);
    binding.show = [&variable](std::string_view picture) {
        return showText(std::string_view(variable), picture);
    };
    binding.store = [&variable](std::string_view text, std::string_view picture) {
        std::string value;
        if (!readText(text, picture, value)) {
            return false;
        }
        variable = value;
        return true;
    };
    binding.raw = [&variable] { return std::string(rt::clip(std::string_view(variable))); };
    binding.assignRaw = [&variable](std::string_view text) { variable = std::string(text); };
    return binding;
}

template <detail::IntegerVariable T>
Binding bind(T& variable, std::string name = {}) {
    Binding binding;
    binding.name = std::move(name);
    binding.show = [&variable](std::string_view picture) {
        return picture.empty() ? rt::numberText(static_cast<long long>(variable))
                               : rt::format(static_cast<long long>(variable), picture);
    };
    binding.store = [&variable](std::string_view text, std::string_view picture) {
        long long value = 0;
        if (!readInteger(text, picture, value)) {
            return false;
        }
        if (value < rangeOf<T>().lowest || value > rangeOf<T>().highest) {
            return false;
        }
        variable = static_cast<T>(value);
        return true;
    };
    binding.range = rangeOf<T>();
    binding.raw = [&variable] { return rt::numberText(static_cast<long long>(variable)); };
    binding.assignRaw = [&variable](std::string_view text) {
        variable = static_cast<T>(rt::valInteger(text));
    };
    return binding;
}

inline Binding bind(Decimal& variable, std::string name = {}) {
    Binding binding;
    binding.name = std::move(name);
    binding.show = [&variable](std::string_view picture) {
        return picture.empty() ? variable.toString() : rt::format(variable, picture);
    };
    binding.store = [&variable](std::string_view text, std::string_view picture) {
        return readDecimal(text, picture, variable.scale(), variable);
    };
    binding.raw = [&variable] { return variable.toString(); };
    binding.assignRaw = [&variable](std::string_view text) {
        variable = numberFromText(text).rescaled(variable.scale());
    };
    return binding;
}

} // namespace rt::ui
