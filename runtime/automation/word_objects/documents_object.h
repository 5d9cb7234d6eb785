#pragma once

// The open documents of the application: their count, one of them, new and opened ones.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class DocumentsObject : public Dispatch {
public:
    explicit DocumentsObject(StatePtr state) : state_(std::move(state)) {}
    std::string_view typeName() const override { return "Documents"; }

    Value get(const std::string& name, const Args& args) override;

private:
    StatePtr state_;

    DispatchPtr adopt(const DocumentPtr& document);

    // Open(FileName, ConfirmConversions, ReadOnly, AddToRecentFiles, PasswordDocument, ...).
    DispatchPtr open(const Args& args);

    DispatchPtr item(const Value& which) const;
};

} // namespace rt::automation::word
