/*
 * Exposes the character format of a span as a dispatch object; its change template applies one
 * edit both to the selection's typing format and to the span's characters.
 */
#pragma once

// The character format of a span: font, size, bold, italic, underline, colour.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class FontObject : public Dispatch {
public:
    explicit FontObject(Span span) : span_(std::move(span)) {}
    std::string_view typeName() const override { return "Font"; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    Span span_;

    Selection* collapsedSelection() const;

    CharFormat current() const;

    // A selection's typing format changes even when it is empty, so text typed next gets the edit;
    // characters are reformatted only when the span has any.
    template <typename Change>
    void change(Change apply) {
        if (span_.isSelection) {
            Selection& selection = span_.document->selections[static_cast<int>(span_.story)];
            CharFormat typing = span_.document->formats.at(selection.format);
            apply(typing);
            selection.format = span_.document->intern(typing);
        }
        if (span_.to() > span_.from()) {
            applyFormat(*span_.document, span_.text(), span_.from(), span_.to(), apply);
        }
    }
};

} // namespace rt::automation::word
