#pragma once

// Our word processor behind the program identifier "Word.Application": documents with a
// main text, page header and footer, paragraphs and their alignment, character formats, the
// selection with its movements, search and replace, tables made from typed lines, and page
// set-up. It reads and saves .docx files. Mail merge, fields, pictures, bookmarks, proofing
// and printing are not offered; asking for them is an automation error.

#include "runtime/automation/application_server.h"
#include "runtime/automation/application_state.h"
#include "runtime/automation/desktop_opener.h"
#include "runtime/automation/word_document.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt::automation {

struct WordState : ApplicationState {
    WordState() : ApplicationState("The word processor has quit", normalWindow) {}
    static constexpr int normalWindow = 0;

    std::vector<std::shared_ptr<WordDocument>> documents;
    std::shared_ptr<WordDocument> activeDocument;
    int nextDocumentNumber = 1;
    DocumentOpener opener;
    std::set<const WordDocument*> shown;
    std::map<long long, std::string> defaultPaths;
    std::optional<std::string> clip; // text copied or cut, for Paste

    std::shared_ptr<WordDocument> requireDocument() const;
    void close(const std::shared_ptr<WordDocument>& document);
    void present();
};

class WordServer : public ApplicationServer<WordState> {
public:
    explicit WordServer(DocumentOpener opener);
};

} // namespace rt::automation
