#pragma once

// The fields of a document: mail-merge fields put in place of a range.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

// The fields of a document: only mail-merge fields can be added. The field takes the place
// of a range and shows its name between guillemets, as the word processor shows a
// mail-merge field; the file holds a real MERGEFIELD.
class FieldsObject : public Dispatch {
public:
    explicit FieldsObject(DocumentPtr document) : document_(std::move(document)) {}
    std::string_view typeName() const override { return "Fields"; }

    Value get(const std::string& name, const Args& args) override;

private:
    static constexpr long long mergeFieldType = 59;
    DocumentPtr document_;
};

} // namespace rt::automation::word
