#pragma once

// The table cells of the selection: fitting their tables to their contents.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class CellsObject : public Dispatch {
public:
    explicit CellsObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Cells"; }

    Value get(const std::string& name, const Args&) override;

private:
    Span span_;
};

} // namespace rt::automation::word
