#pragma once

// The view of the active window: its type and which story it edits (the seek view).

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class ViewObject : public Dispatch {
public:
    explicit ViewObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "View"; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    StatePtr state_;
};

} // namespace rt::automation::word
