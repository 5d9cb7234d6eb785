#pragma once

// The OLE container facility: the part of a window's container control through which a
// program drives an automation server. It creates a server by program identifier, keeps
// the locale for automation calls, reads and writes properties named by dotted paths (see
// command_path.h), answers every read as a text, and reports automation errors through a
// hook when its reporting switch is on. Nothing the server fails with leaves the container:
// every failure is an automation error of the container, counted and reported.
//
// The window model owns one container per OLE container control; a container is used only
// on the thread of its window. Texts are Windows-1250 bytes.

#include "runtime/automation/automation_server.h"
#include "runtime/automation/command_path.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::automation {

// Whether a call releases the runtime lock while the server works.
enum class RuntimeLockUse { keep, release };

// The answer texts of a read of a block of values, row by row; a truth value reads as the
// sheet shows it, "TRUE" or "FALSE".
struct AnswerBlock {
    int rows = 0;
    int columns = 0;
    std::vector<std::string> texts; // rows * columns

    const std::string& at(int row, int column) const {
        return texts[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
};

class OleContainer {
public:
    // The answer of a read when no server is bound.
    static constexpr std::string_view noInterfaceAnswer = "No ole automation interface";

    // Shows an automation error to the user; the UI layer sets it. Without one, errors are
    // only counted (see errorCount()).
    using ErrorReporter = std::function<void(const std::string& message)>;
    static void setErrorReporter(ErrorReporter reporter);

    explicit OleContainer(ServerRegistry& registry = ServerRegistry::standard());
    ~OleContainer();
    OleContainer(const OleContainer&) = delete;
    OleContainer& operator=(const OleContainer&) = delete;

    // The create property: starts the server of the program identifier, or keeps the one
    // already bound under that identifier. An unknown identifier leaves the container
    // without a server (and reports it).
    void setCreate(std::string_view programId);
    const std::string& create() const { return programId_; }

    // The locale passed with automation calls (1033 is English, United States).
    void setLocale(std::int32_t localeId);
    std::int32_t locale() const { return locale_; }

    // Reads the property or runs the method that the dotted name ends in and answers its
    // value as a text: a number in decimal, a truth as -1 or 0, an object as a reference
    // text ("Object#12") that can head a further name. Without a server the answer is
    // "No ole automation interface"; a rejected name answers "".
    std::string getProperty(std::string_view name, RuntimeLockUse lock = RuntimeLockUse::keep);

    // Reads the value that the dotted name ends in as a block of answer texts: an array (the
    // value of a range of several cells) answers each of its values, row by row; any other
    // value is a block of one answer. Without a server, or when the name is rejected (which
    // is reported as by getProperty), the block is empty.
    AnswerBlock getValues(std::string_view name, RuntimeLockUse lock = RuntimeLockUse::keep);

    // Writes the text to the property that the dotted name ends in; the server converts it
    // to the type it needs.
    void setProperty(std::string_view name, std::string_view value,
                     RuntimeLockUse lock = RuntimeLockUse::keep);

    // Releases the server; a visible application first shows what it holds.
    void deactivate();

    // The switch for reporting automation errors (on by default).
    void setReportErrors(bool report) { reportErrors_ = report; }
    bool reportErrors() const { return reportErrors_; }

    bool bound() const { return server_ != nullptr; }
    AutomationServer* server() const { return server_.get(); }

    // Asks a visible application to show what it holds (see AutomationServer); a failure is
    // an automation error like any other (counted, and reported when reporting is on).
    void presentDocuments();

    // What passes through the container, for diagnostics: every create, locale, read,
    // write and deactivate, with the name, the value written or the answer read.
    struct Traffic {
        enum class Kind { create, locale, read, write, deactivate } kind;
        std::string name;  // the program identifier, the property name, or ""
        std::string value; // the locale, the value written, or the answer read
    };
    using Observer = std::function<void(const Traffic&)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // How many automation errors occurred since the container was made (reported or not).
    std::size_t errorCount() const { return errorCount_; }
    const std::string& lastError() const { return lastError_; }

private:
    ServerRegistry& registry_;
    std::string programId_;
    std::int32_t locale_ = 0;
    bool reportErrors_ = true;
    std::unique_ptr<AutomationServer> server_;
    std::map<std::uint64_t, DispatchPtr> references_;
    std::uint64_t nextReference_ = 1;
    std::size_t errorCount_ = 0;
    std::string lastError_;
    Observer observer_;

    Value evaluate(const CommandPath& path, std::size_t elementCount);
    Args resolveArguments(const PathElement& element);
    DispatchPtr resolveReference(std::string_view text) const;
    std::string referenceText(DispatchPtr object);
    void fail(const std::string& message);
    void observe(Traffic::Kind kind, std::string_view name, std::string_view value);
};

} // namespace rt::automation
