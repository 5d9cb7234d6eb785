/*
 * Keeps the default file paths in the shared application state, keyed by the integer given as the
 * first argument of DefaultFilePath.
 */
#include "runtime/automation/word_objects/options_object.h"

namespace rt::automation::word {

Value OptionsObject::get(const std::string& name, const Args& args) {
    if (name != "defaultfilepath") {
        unknown(name);
    }
    requireArg(args, 0, name);
    const auto found = state_->defaultPaths.find(args[0].toInteger());
    // A key never set reads as an empty text rather than an error.
    return Value(found == state_->defaultPaths.end() ? std::string() : found->second);
}

void OptionsObject::set(const std::string& name, const Args& args, const Value& value) {
    if (name != "defaultfilepath") {
        unknown(name);
    }
    requireArg(args, 0, name);
    state_->defaultPaths[args[0].toInteger()] = value.toText();
}

} // namespace rt::automation::word
