#pragma once

// What our applications do alike with what they hold open (the spreadsheet's workbooks and
// a workbook's sheets, the word processor's documents): find one by name or number, find the
// one open from a file, answer a document's file properties, close one, and show the
// documents the user has not seen as they are now.

#include "runtime/automation/desktop_opener.h"
#include "runtime/automation/file_identity.h"
#include "runtime/automation/value.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt::automation {

template <typename Item>
using OpenItems = std::vector<std::shared_ptr<Item>>;

// The item named `which` (letter case of no account) or numbered `which` (from 1). `noun`
// names the kind of item in the errors ("workbook").
template <typename Item>
const std::shared_ptr<Item>& itemByNameOrNumber(const OpenItems<Item>& items, const Value& which,
                                                const std::string& noun) {
    if (which.isText()) {
        const std::string name = which.toText();
        for (const auto& item : items) {
            if (rt::equalsNoCase(item->name, name)) {
                return item;
            }
        }
        throw AutomationError("No " + noun + " is named \"" + name + "\"");
    }
    const long long index = which.toInteger();
    if (index < 1 || static_cast<std::size_t>(index) > items.size()) {
        throw AutomationError("There is no " + noun + " " + std::to_string(index));
    }
    return items[static_cast<std::size_t>(index - 1)];
}

// The document open from `file` as it stands now, or nullptr: a document read from or
// written to a file that was replaced since (another file renamed over it) is not.
template <typename Document>
std::shared_ptr<Document> openFromFile(const OpenItems<Document>& documents,
                                       const std::filesystem::path& file) {
    std::error_code error;
    const FileIdentity now = fileIdentity(file);
    for (const auto& open : documents) {
        if (!open->path.empty() && std::filesystem::equivalent(open->path, file, error) &&
            open->file == now) {
            return open;
        }
    }
    return nullptr;
}

// Lets go the unchanged documents of a file that was replaced since they were read or
// written, before the file is opened anew; a changed one stays open with its changes.
template <typename Document>
void letGoReplaced(OpenItems<Document>& documents, std::shared_ptr<Document>& active,
                   std::set<const Document*>& shown, const std::filesystem::path& file);

// Name, FullName, Path and Saved of a document; nothing for any other name.
template <typename Document>
std::optional<Value> documentFileProperty(const Document& document, const std::string& name) {
    if (name == "name") {
        return Value(document.name);
    }
    if (name == "fullname") {
        return Value(document.path.empty() ? document.name
                                           : rt::utf8ToCp1250(document.path.string()));
    }
    if (name == "path") {
        return Value(rt::utf8ToCp1250(document.path.parent_path().string()));
    }
    if (name == "saved") {
        return Value(!document.changed);
    }
    return std::nullopt;
}

// Closes a document: the last one left open becomes the active one if it was.
template <typename Document>
void closeDocument(OpenItems<Document>& documents, std::shared_ptr<Document>& active,
                   std::set<const Document*>& shown, std::shared_ptr<Document> document) {
    shown.erase(document.get());
    std::erase(documents, document);
    if (active == document) {
        active = documents.empty() ? nullptr : documents.back();
    }
}

// After `saved` was saved as its file: every other document open from that file is let go,
// for the file holds the saved one now; opening the file then finds the saved one.
template <typename Document>
void closeOthersOfFile(OpenItems<Document>& documents, std::shared_ptr<Document>& active,
                       std::set<const Document*>& shown, const std::shared_ptr<Document>& saved) {
    std::error_code error;
    OpenItems<Document> stale;
    for (const auto& open : documents) {
        if (open != saved && !open->path.empty() &&
            std::filesystem::equivalent(open->path, saved->path, error)) {
            stale.push_back(open);
        }
    }
    for (const auto& document : stale) {
        closeDocument(documents, active, shown, document);
    }
}

template <typename Document>
void letGoReplaced(OpenItems<Document>& documents, std::shared_ptr<Document>& active,
                   std::set<const Document*>& shown, const std::filesystem::path& file) {
    std::error_code error;
    const FileIdentity now = fileIdentity(file);
    OpenItems<Document> stale;
    for (const auto& open : documents) {
        if (!open->changed && !open->path.empty() && open->file != now &&
            std::filesystem::equivalent(open->path, file, error)) {
            stale.push_back(open);
        }
    }
    for (const auto& document : stale) {
        closeDocument(documents, active, shown, document);
    }
}

// Opens in the desktop's office suite each document the user has not seen as it is now.
// What is not saved is shown from a copy (written by `write` in the presentation folder,
// with the file name ending `extension`); a document's own file stays as the program last
// saved it.
template <typename Document, typename Write>
void showUnseenDocuments(const OpenItems<Document>& documents, std::set<const Document*>& shown,
                         const DocumentOpener& opener, const std::string& extension, Write write) {
    for (const auto& document : documents) {
        if (!document->changed && shown.count(document.get()) != 0) {
            continue;
        }
        std::filesystem::path file = document->path;
        if (document->changed || file.empty()) {
            const std::filesystem::path folder = presentationFolder();
            const std::string stem =
                file.empty() ? rt::cp1250ToUtf8(document->name) : file.stem().string();
            file = folder / (stem + extension);
            write(*document, file);
        }
        document->changed = false;
        shown.insert(document.get());
        opener(file);
    }
}

} // namespace rt::automation
