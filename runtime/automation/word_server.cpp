/*
 * Keeps the word processor's document bookkeeping. requireDocument checks that the application
 * still runs and that a document is active. close and present hand the document list, the active
 * document and the set of shown documents to shared helpers.
 */
#include "runtime/automation/word_server.h"

#include "runtime/automation/docx_files.h"
#include "runtime/automation/open_documents.h"
#include "runtime/automation/word_objects/application.h"

namespace rt::automation {

std::shared_ptr<WordDocument> WordState::requireDocument() const {
    requireRunning();
    if (activeDocument == nullptr) {
        throw AutomationError("No document is open");
    }
    return activeDocument;
}

void WordState::close(const std::shared_ptr<WordDocument>& document) {
    closeDocument(documents, activeDocument, shown, document);
}

void WordState::present() {
    // Nothing is presented while the application is hidden, after quit, or without an opener;
    // otherwise unshown documents go to the opener with the .docx writer.
    if (!visible || quit || !opener) {
        return;
    }
    showUnseenDocuments(documents, shown, opener, ".docx", writeDocx);
}

WordServer::WordServer(DocumentOpener opener)
    : ApplicationServer(std::move(opener), makeWordApplication) {}

} // namespace rt::automation
