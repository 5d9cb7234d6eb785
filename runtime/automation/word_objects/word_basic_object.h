#pragma once

// The older command set of the word processor: only Insert, which types a text.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class WordBasicObject : public Dispatch {
public:
    explicit WordBasicObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "WordBasic"; }

    Value get(const std::string& name, const Args& args) override;

private:
    StatePtr state_;
};

} // namespace rt::automation::word
