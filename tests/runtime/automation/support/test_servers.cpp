/*
 * Implements the test helpers. A fake dispatch answers from its map or hands back itself. A
 * registry's spreadsheet and word servers report the files they would show into one shared list. A
 * window creates OLE containers on demand by control number. A uniquely named temporary folder is
 * deleted with its contents when it goes out of scope.
 */
#include "test_servers.h"

#include "runtime/automation/spreadsheet_server.h"
#include "runtime/automation/word_server.h"

#include <random>

namespace automation_test {

// A name found in answers comes back as its text. Any other name returns this same object, so a
// chain of reads of any length ends on the fake.
rt::automation::Value FakeApplication::get(const std::string& name, const rt::automation::Args&) {
    const auto found = answers.find(name);
    if (found != answers.end()) {
        return rt::automation::Value(found->second);
    }
    return rt::automation::Value(shared_from_this());
}

RecordingRegistry::RecordingRegistry() {
    // The lambda holds its own copy of the shared pointer, so both factories append to the one
    // vector that the test reads through shown.
    auto record = [list = shown](const std::filesystem::path& file) { list->push_back(file); };
    registry.add("Excel.Application",
                 [record] { return std::make_unique<rt::automation::SpreadsheetServer>(record); });
    registry.add("Word.Application",
                 [record] { return std::make_unique<rt::automation::WordServer>(record); });
}

// Calling this again with the same control number replaces the earlier container and destroys it.
rt::automation::OleContainer& TestWindow::addContainer(std::int32_t control) {
    auto& slot = containers_[control];
    slot = std::make_unique<rt::automation::OleContainer>(registry_);
    return *slot;
}

rt::automation::OleContainer* TestWindow::oleContainer(std::int32_t control) {
    const auto found = containers_.find(control);
    return found == containers_.end() ? nullptr : found->second.get();
}

TempFolder::TempFolder() {
    std::random_device random;
    // Two random numbers in the name keep concurrently running tests in separate folders.
    path_ = std::filesystem::temp_directory_path() /
            ("vomar-automation-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // Errors are swallowed so that removal can never throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace automation_test
