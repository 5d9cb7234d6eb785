#pragma once

// An object of an automation server: it answers reads of its properties and calls of its
// methods by name, and takes writes of its properties. Names arrive in lower case (the
// names of automation are case-insensitive).

#include "runtime/automation/value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt::automation {

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept;
std::string lowerAscii(std::string_view text);

class Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch() = default;

    // What the object is, for messages ("Range", "Workbook").
    virtual std::string_view typeName() const = 0;

    // Reads a property or calls a method. An unknown name throws AutomationError.
    virtual Value get(const std::string& name, const Args& args);

    // Writes a property. An unknown or read-only name throws AutomationError.
    virtual void set(const std::string& name, const Args& args, const Value& value);

protected:
    [[noreturn]] void unknown(const std::string& name) const;
    [[noreturn]] void notSupported(const std::string& what) const;
};

// Reading arguments: the argument at `index`, or `fallback` when it is left out.
bool hasArg(const Args& args, std::size_t index);
double numberArg(const Args& args, std::size_t index, double fallback);
long long integerArg(const Args& args, std::size_t index, long long fallback);
bool boolArg(const Args& args, std::size_t index, bool fallback);
std::string textArg(const Args& args, std::size_t index, const std::string& fallback = {});
// Throws when more than `most` arguments are given.
void expectArgs(const Args& args, std::size_t most, std::string_view name);
// Throws when the argument at `index` is left out.
void requireArg(const Args& args, std::size_t index, std::string_view name);

} // namespace rt::automation
