/*
 * Declares the options object, which holds only the shared state, so paths set through one
 * instance are seen by any other built on the same state.
 */
#pragma once

// The application's options: the default paths.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class OptionsObject : public Dispatch {
public:
    explicit OptionsObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Options"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args& args, const Value& value) override;

private:
    StatePtr state_;
};

} // namespace rt::automation::word
