/*
 * Serves the application's collection of open documents: counting them, picking one by name or
 * number, creating, opening and closing them. Every member first requires the application to be
 * running. New and opened documents go through adopt, which appends them to the shared list and
 * makes them active, and each call hands back a new DocumentObject wrapping the shared document.
 */
#include "runtime/automation/word_objects/documents_object.h"

#include "runtime/automation/document_path.h"
#include "runtime/automation/docx_files.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/word_objects/document_object.h"

#include <filesystem>

namespace rt::automation::word {

Value DocumentsObject::get(const std::string& name, const Args& args) {
    state_->requireRunning();
    if (name == "count") {
        return Value(static_cast<long long>(state_->documents.size()));
    }
    if (name == "item" || name == "items") {
        requireArg(args, 0, name);
        return Value(item(args[0]));
    }
    if (name == "add") {
        auto document = std::make_shared<WordDocument>();
        // A non-empty template path is read as the start of the new document, but its path is
        // cleared so the first Save needs SaveAs.
        if (hasArg(args, 0) && args[0].isText() && !args[0].toText().empty()) {
            *document = readDocx(documentPath(args[0].toText()));
            document->path.clear();
        }
        // The counter is read and then incremented, so two Adds never get the same number.
        document->name = "Dokument" + std::to_string(state_->nextDocumentNumber++);
        document->changed = false;
        return Value(adopt(document));
    }
    if (name == "open") {
        return Value(open(args));
    }
    if (name == "close") {
        // Each pass closes the last document, passing Close's SaveChanges argument on; the loop
        // ends once every close has taken its document out of the list.
        while (!state_->documents.empty()) {
            DocumentObject(state_, state_->documents.back()).close(args);
        }
        return Value(true);
    }
    unknown(name);
}

DispatchPtr DocumentsObject::adopt(const DocumentPtr& document) {
    state_->documents.push_back(document);
    state_->activeDocument = document;
    return std::make_shared<DocumentObject>(state_, document);
}

DispatchPtr DocumentsObject::open(const Args& args) {
    requireArg(args, 0, "Open");
    if (hasArg(args, 4) && !args[4].toText().empty()) {
        notSupported("opening a document with a password");
    }
    const std::filesystem::path file = documentPath(args[0].toText());
    // A file that is already open is made active again instead of being read a second time.
    if (const DocumentPtr open = openFromFile(state_->documents, file)) {
        state_->activeDocument = open;
        return std::make_shared<DocumentObject>(state_, open);
    }
    letGoReplaced(state_->documents, state_->activeDocument, state_->shown, file);
    auto document = std::make_shared<WordDocument>(readDocx(file));
    document->file = fileIdentity(document->path);
    // Argument 2 is ReadOnly; a freshly read document counts as unchanged.
    document->readOnly = boolArg(args, 2, false);
    document->changed = false;
    return adopt(document);
}

DispatchPtr DocumentsObject::item(const Value& which) const {
    return std::make_shared<DocumentObject>(
        state_, itemByNameOrNumber(state_->documents, which, "document"));
}

} // namespace rt::automation::word
