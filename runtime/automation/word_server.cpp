#include "runtime/automation/word_server.h"

#include "runtime/automation/dispatch.h"
#include "runtime/automation/docx_files.h"
#include "runtime/core/cp1250.h"

#include <algorithm>

namespace rt::automation {

std::shared_ptr<WordDocument> WordState::requireDocument() const {
    if (quit) {
        throw AutomationError("The word processor has quit");
    }
    if (activeDocument == nullptr) {
        throw AutomationError("No document is open");
    }
    return activeDocument;
}

void WordState::close(const std::shared_ptr<WordDocument>& document) {
    shown.erase(document.get());
    std::erase(documents, document);
    if (activeDocument == document) {
        activeDocument = documents.empty() ? nullptr : documents.back();
    }
}

void WordState::present() {
    if (!visible || quit || !opener) {
        return;
    }
    for (const auto& document : documents) {
        if (!document->changed && shown.count(document.get()) != 0) {
            continue;
        }
        std::filesystem::path file = document->path;
        if (document->changed || file.empty()) {
            // Unsaved work is shown from a copy; the document's own file stays as saved.
            const std::filesystem::path folder = presentationFolder();
            const std::string stem =
                file.empty() ? rt::cp1250ToUtf8(document->name) : file.stem().string();
            file = folder / (stem + ".docx");
            writeDocx(*document, file);
        }
        document->changed = false;
        shown.insert(document.get());
        opener(file);
    }
}

WordServer::WordServer(DocumentOpener opener) : state_(std::make_shared<WordState>()) {
    state_->opener = std::move(opener);
    application_ = makeWordApplication(state_);
}

DispatchPtr WordServer::application() {
    return application_;
}

void WordServer::presentDocuments() {
    state_->present();
}

} // namespace rt::automation
