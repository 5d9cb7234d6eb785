/*
 * Holds the case-insensitive name helpers and the base behaviour of Dispatch: the default get and
 * set reject every name, and unknown and notSupported build their messages from typeName. The
 * argument helpers treat an index past the end and a Missing value alike as left out, so trailing
 * and empty places take their fallback.
 */
#include "runtime/automation/dispatch.h"

namespace rt::automation {

namespace {

// Only ASCII A to Z are folded; every other byte, Windows-1250 letters above 127 included, keeps
// its case, so "Š" and "š" still differ.
char lowerChar(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i])) {
            return false;
        }
    }
    return true;
}

std::string lowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = lowerChar(c);
    }
    return result;
}

// Without an override every read fails through unknown, which never returns.
Value Dispatch::get(const std::string& name, const Args&) {
    unknown(name);
}

void Dispatch::set(const std::string& name, const Args&, const Value&) {
    unknown(name);
}

void Dispatch::unknown(const std::string& name) const {
    throw AutomationError("Unknown name \"" + name + "\" of " + std::string(typeName()));
}

void Dispatch::notSupported(const std::string& what) const {
    throw AutomationError(std::string(typeName()) + ": \"" + what + "\" is not supported");
}

bool hasArg(const Args& args, std::size_t index) {
    return index < args.size() && !args[index].isMissing();
}

double numberArg(const Args& args, std::size_t index, double fallback) {
    return hasArg(args, index) ? args[index].toNumber() : fallback;
}

long long integerArg(const Args& args, std::size_t index, long long fallback) {
    return hasArg(args, index) ? args[index].toInteger() : fallback;
}

bool boolArg(const Args& args, std::size_t index, bool fallback) {
    return hasArg(args, index) ? args[index].toBool() : fallback;
}

std::string textArg(const Args& args, std::size_t index, const std::string& fallback) {
    return hasArg(args, index) ? args[index].toText() : fallback;
}

// Only too many arguments are rejected; fewer are fine and read through the fallbacks. With most
// 2, three arguments throw even when the third is Missing, since Missing places count in the size.
void expectArgs(const Args& args, std::size_t most, std::string_view name) {
    if (args.size() > most) {
        throw AutomationError("Wrong number of arguments to \"" + std::string(name) + "\"");
    }
}

// The message counts from 1, so index 0 is reported as argument 1.
void requireArg(const Args& args, std::size_t index, std::string_view name) {
    if (!hasArg(args, index)) {
        throw AutomationError("Argument " + std::to_string(index + 1) + " of \"" +
                              std::string(name) + "\" is not optional");
    }
}

} // namespace rt::automation
