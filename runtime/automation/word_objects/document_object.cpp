/*
 * Serves the members of one open document: file properties, activation, ranges of its main story,
 * objects for page set-up, the active window and fields, and saving, saving under a new name and
 * closing. Each object holds the shared application state and the one document it was built with.
 * Save and saveAs write the file and then clear the changed flag, and close may save before
 * handing the document to the state to close. Unsupported features throw through notSupported and
 * unknown names through unknown.
 */
#include "runtime/automation/word_objects/document_object.h"

#include "runtime/automation/document_path.h"
#include "runtime/automation/docx_files.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/word_objects/fields_object.h"
#include "runtime/automation/word_objects/page_setup_object.h"
#include "runtime/automation/word_objects/range_object.h"
#include "runtime/automation/word_objects/window_object.h"

#include <filesystem>

namespace rt::automation::word {

Value DocumentObject::get(const std::string& name, const Args& args) {
    // File-level properties are tried first, so a name they answer never reaches the checks below.
    if (auto property = documentFileProperty(*document_, name)) {
        return *property;
    }
    if (name == "readonly") {
        return Value(document_->readOnly);
    }
    if (name == "activate") {
        state_->activeDocument = document_;
        return Value(true);
    }
    if (name == "save") {
        save();
        return Value(true);
    }
    if (name == "saveas" || name == "saveas2") {
        saveAs(args);
        return Value(true);
    }
    if (name == "close") {
        close(args);
        return Value(true);
    }
    // Range(Start, End) clamps both ends into the main story and raises the end to the start when
    // it would fall before it; for example Range(10, 4) in a 50-character story gives the empty
    // range 10 to 10, and no arguments give the whole story.
    if (name == "range") {
        Story& story = document_->story(StoryKind::main);
        Span span;
        span.document = document_;
        span.start = clampPosition(story, integerArg(args, 0, 0));
        span.end = std::max(span.start, clampPosition(story, integerArg(args, 1, story.length())));
        return Value(DispatchPtr(std::make_shared<RangeObject>(span)));
    }
    if (name == "content") {
        // The whole main story: the start keeps its default and the end is the story length.
        Span span;
        span.document = document_;
        span.end = document_->story(StoryKind::main).length();
        return Value(DispatchPtr(std::make_shared<RangeObject>(span)));
    }
    if (name == "pagesetup") {
        return Value(DispatchPtr(std::make_shared<PageSetupObject>(document_)));
    }
    if (name == "activewindow") {
        return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
    }
    if (name == "mailmerge") {
        notSupported("mail merge");
    }
    if (name == "fields") {
        return Value(DispatchPtr(std::make_shared<FieldsObject>(document_)));
    }
    if (name == "checkspelling" || name == "checkgrammar") {
        notSupported("proofing");
    }
    if (name == "printout") {
        notSupported("printing");
    }
    if (name == "bookmarks") {
        notSupported("bookmarks");
    }
    unknown(name);
}

void DocumentObject::close(const Args& args) {
    const long long saveChanges = integerArg(args, 0, 0);
    // Any value other than 0 and -2 saves, but only when the document has changes; a changed
    // document without a path makes save throw here, so it is not closed.
    if (saveChanges != 0 && saveChanges != -2 && document_->changed) {
        save();
    }
    state_->close(document_);
}

void DocumentObject::save() {
    if (document_->path.empty()) {
        throw AutomationError("The document \"" + document_->name +
                              "\" has no file yet; save it with SaveAs");
    }
    if (document_->readOnly) {
        throw AutomationError("The document \"" + document_->name + "\" is read-only");
    }
    writeDocx(*document_, document_->path);
    // The file identity is taken after writing, so it describes the file just written.
    document_->file = fileIdentity(document_->path);
    document_->changed = false;
}

void DocumentObject::saveAs(const Args& args) {
    requireArg(args, 0, "SaveAs");
    // Arguments 3 and 5 are the two passwords; a non-empty text in either is refused before
    // anything is written.
    for (const std::size_t index : {std::size_t{3}, std::size_t{5}}) {
        if (hasArg(args, index) && args[index].isText() && !args[index].toText().empty()) {
            notSupported("saving a document with a password");
        }
    }
    const std::filesystem::path file = documentPath(args[0].toText());
    writeDocx(*document_, file);
    // Path, identity and name move to the new file only after writeDocx returns, so a write that
    // throws leaves them as they were.
    document_->path = file;
    document_->file = fileIdentity(file);
    document_->name = documentName(file);
    document_->readOnly = false;
    document_->changed = false;
    // The document leaves the shown set before closeOthersOfFile is given the document list, the
    // active document, the shown set and this document.
    state_->shown.erase(document_.get());
    closeOthersOfFile(state_->documents, state_->activeDocument, state_->shown, document_);
}

} // namespace rt::automation::word
