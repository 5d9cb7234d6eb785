#pragma once

// A fixed range of a story: its text, start and end, formats and search.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class RangeObject : public Dispatch {
public:
    explicit RangeObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Range"; }
    const Span& span() const { return span_; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    Span span_;
};

} // namespace rt::automation::word
