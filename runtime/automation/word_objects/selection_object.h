#pragma once

// The selection of the active document: typing, moving, formats, search, copy and paste, and
// tables made from typed lines.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <optional>
#include <string>

namespace rt::automation::word {

class SelectionObject : public Dispatch {
public:
    SelectionObject(StatePtr state, DocumentPtr document)
        : state_(std::move(state)), document_(std::move(document)) {}
    std::string_view typeName() const override { return "Selection"; }

    Value get(const std::string& name, const Args& args) override;

    void set(const std::string& name, const Args&, const Value& value) override;

    void type(const std::string& text);

private:
    StatePtr state_;
    DocumentPtr document_;

    Span span() const;

    // The answers of `get` by what they do; none for a name of another group.
    std::optional<Value> typing(const std::string& name, const Args& args);
    std::optional<Value> moving(const std::string& name, const Args& args);
    std::optional<Value> part(const std::string& name) const;
    std::optional<Value> editing(const std::string& name);

    void moveTo(std::int64_t position, bool extend);

    long long homeOrEnd(bool toEnd, long long unit, bool extend);

    long long moveLines(bool down, long long unit, long long count, bool extend);

    long long moveCharacters(bool right, long long unit, long long count, bool extend);

    // ConvertToTable(Separator, NumRows, NumColumns, InitialColumnWidth, Format, ...): the
    // paragraphs of the selection become the rows of a table, split into cells at the
    // separator (0 paragraphs, 1 tabs, 2 commas, 3 semicolons).
    void convertToTable(const Args& args);
};

} // namespace rt::automation::word
