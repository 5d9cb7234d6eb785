/*
 * Wraps a Span as the automation object named ParagraphFormat, reading and writing properties
 * through get and set. Range and selection objects each build a new one over their own span on
 * request.
 */
#pragma once

// The paragraph format of a span: its alignment.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class ParagraphFormatObject : public Dispatch {
public:
    explicit ParagraphFormatObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "ParagraphFormat"; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    Span span_;
};

} // namespace rt::automation::word
