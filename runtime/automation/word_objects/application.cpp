/*
 * Provides a Word-style application automation object that answers member lookups by building
 * fresh wrapper objects over one shared WordState. Looking up documents, the active document, the
 * selection, the window, options or WordBasic creates a new wrapper that holds the same state
 * pointer, so every wrapper sees the same document list and active document. makeWordApplication
 * builds the object from a state pointer.
 */
#include "runtime/automation/word_objects/application.h"

#include "runtime/automation/application_object.h"
#include "runtime/automation/word_objects/document_object.h"
#include "runtime/automation/word_objects/documents_object.h"
#include "runtime/automation/word_objects/options_object.h"
#include "runtime/automation/word_objects/selection_object.h"
#include "runtime/automation/word_objects/window_object.h"
#include "runtime/automation/word_objects/word_basic_object.h"

namespace rt::automation::word {

namespace {

class WordApplication : public ApplicationObject {
public:
    explicit WordApplication(StatePtr state)
        : ApplicationObject(state, "Microsoft Word"), state_(std::move(state)) {}

protected:
    // Each matching name builds a new wrapper on every call, so two lookups return distinct
    // objects over the same state.
    Value getMember(const std::string& name, const Args& args) override {
        if (name == "documents") {
            auto documents = std::make_shared<DocumentsObject>(state_);
            // With no arguments the collection itself is returned; with arguments the lookup is
            // forwarded as its "item" member, so documents(1) acts like documents.item(1).
            return args.empty() ? Value(DispatchPtr(documents)) : documents->get("item", args);
        }
        if (name == "activedocument" || name == "document") {
            // Both names wrap the document that requireDocument returns from the shared state.
            return Value(
                DispatchPtr(std::make_shared<DocumentObject>(state_, state_->requireDocument())));
        }
        if (name == "selection") {
            return Value(
                DispatchPtr(std::make_shared<SelectionObject>(state_, state_->requireDocument())));
        }
        if (name == "activewindow") {
            return Value(DispatchPtr(std::make_shared<WindowObject>(state_)));
        }
        if (name == "options") {
            return Value(DispatchPtr(std::make_shared<OptionsObject>(state_)));
        }
        if (name == "wordbasic") {
            return Value(DispatchPtr(std::make_shared<WordBasicObject>(state_)));
        }
        if (name == "run") {
            notSupported("macros");
        }
        unknown(name);
    }

    // Accepts only 0, 1 and 2; for example 3 or -1 is rejected.
    bool isWindowState(long long value) const override { return value >= 0 && value <= 2; }

    void present() override { state_->present(); }

    // Empties the document list and resets the active document together, so no active document
    // remains once the list is empty.
    void closeAll() override {
        state_->documents.clear();
        state_->activeDocument.reset();
    }

private:
    // Shared with every wrapper this object creates.
    StatePtr state_;
};

} // namespace

} // namespace rt::automation::word

namespace rt::automation {

DispatchPtr makeWordApplication(std::shared_ptr<WordState> state) {
    return std::make_shared<word::WordApplication>(std::move(state));
}

} // namespace rt::automation
