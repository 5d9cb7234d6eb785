/*
 * Declares the page set-up object, which holds the document and works on its page settings
 * directly, so changes show in any other object built on the same document.
 */
#pragma once

// The page set-up of a document: paper, orientation, margins.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class PageSetupObject : public Dispatch {
public:
    explicit PageSetupObject(DocumentPtr document) : document_(std::move(document)) {}
    std::string_view typeName() const override { return "PageSetup"; }

    Value get(const std::string& name, const Args&) override;

    void set(const std::string& name, const Args&, const Value& value) override;

private:
    DocumentPtr document_;
};

} // namespace rt::automation::word
