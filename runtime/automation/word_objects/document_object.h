#pragma once

// A document: its file, ranges, page set-up, fields, saving and closing.

#include "runtime/automation/dispatch.h"
#include "runtime/automation/word_objects/span.h"

#include <string>

namespace rt::automation::word {

class DocumentObject : public Dispatch {
public:
    DocumentObject(StatePtr state, DocumentPtr document)
        : state_(std::move(state)), document_(std::move(document)) {}
    std::string_view typeName() const override { return "Document"; }

    Value get(const std::string& name, const Args& args) override;

    // Close(SaveChanges): 0 does not save, -2 would ask (taken as no), any other value saves.
    void close(const Args& args);

private:
    StatePtr state_;
    DocumentPtr document_;

    void save();

    // SaveAs(FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
    //        ReadOnlyRecommended, ...).
    void saveAs(const Args& args);
};

} // namespace rt::automation::word
