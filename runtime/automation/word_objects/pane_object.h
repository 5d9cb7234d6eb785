#pragma once

// The active pane of the window, and its view.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class PaneObject : public Dispatch {
public:
    explicit PaneObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Pane"; }

    Value get(const std::string& name, const Args&) override;

private:
    StatePtr state_;
};

} // namespace rt::automation::word
