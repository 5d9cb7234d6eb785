/*
 * Drives an automation server for one container. setCreate binds a server from the registry.
 * getProperty, getValues and setProperty parse a dotted path, walk it through evaluate, and answer
 * or write texts. deactivate presents the server's documents and then drops the server. Each
 * failure the work throws is caught by runGuarded and routed to fail, which counts it, keeps its
 * message and hands it to the process-wide reporter when reporting is on. An object answered as a
 * text is kept in references_ under a rising number, so a later path can start from it.
 */
#include "runtime/automation/ole_container.h"

#include "runtime/core/runtime_lock.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace rt::automation {

namespace {

// The most object references kept at once; past this, the lowest-numbered ones are dropped.
constexpr std::size_t referenceLimit = 1024;

std::mutex reporterMutex;
// A function-local static, so the slot is built on first use whatever the order of static
// initialisation.
OleContainer::ErrorReporter& reporterSlot() {
    static OleContainer::ErrorReporter reporter;
    return reporter;
}

// Runs work of the server; the message of the failure it ends with, if any. Whatever the
// server fails with (an automation error, a file it cannot write, memory) is an automation
// error of the container: it never leaves the container for the window that called.
template <typename Work>
std::optional<std::string> runGuarded(Work work) {
    try {
        work();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return std::nullopt;
}

// Runs the work of a read or write of a command text, without the runtime lock when it is
// to be released meanwhile; the message of the failure the work ends with, if any.
template <typename Work>
std::optional<std::string> runCommand(RuntimeLockUse lock, Work work) {
    // When a release is asked, the unlock lives in the optional until runCommand returns, so the
    // lock stays released for the whole of the guarded work.
    std::optional<RuntimeUnlock> unlocked;
    if (lock == RuntimeLockUse::release) {
        unlocked.emplace();
    }
    return runGuarded(work);
}

} // namespace

void OleContainer::setErrorReporter(ErrorReporter reporter) {
    std::lock_guard lock(reporterMutex);
    reporterSlot() = std::move(reporter);
}

OleContainer::OleContainer(ServerRegistry& registry) : registry_(registry) {}

OleContainer::~OleContainer() {
    // A bound server gets a last chance to show its documents before server_ is destroyed with the
    // container.
    try {
        presentDocuments();
    } catch (...) {
        // Showing the documents is a courtesy; not even a failing error reporter may escape
        // a destructor.
    }
}

void OleContainer::observe(Traffic::Kind kind, std::string_view name, std::string_view value) {
    if (observer_) {
        observer_(Traffic{kind, std::string(name), std::string(value)});
    }
}

void OleContainer::setLocale(std::int32_t localeId) {
    observe(Traffic::Kind::locale, {}, std::to_string(localeId));
    locale_ = localeId;
}

void OleContainer::setCreate(std::string_view programId) {
    observe(Traffic::Kind::create, programId, {});
    // With a server bound under the same identifier (case ignored), that server and its references
    // are kept.
    if (server_ != nullptr && equalsIgnoringCase(programId, programId_)) {
        return;
    }
    // Another bound server is deactivated first, which presents its documents and invalidates
    // every object reference.
    if (server_ != nullptr) {
        deactivate();
    }
    // Stored before creation, so create() and the failure message name the identifier even when no
    // server results.
    programId_ = std::string(programId);
    if (const auto error = runGuarded([&] { server_ = registry_.create(programId); })) {
        fail(*error);
        return;
    }
    // A registry that answers nullptr without throwing is a failure too.
    if (server_ == nullptr) {
        fail("Cannot create the automation server \"" + programId_ + "\"");
    }
}

void OleContainer::deactivate() {
    observe(Traffic::Kind::deactivate, {}, {});
    if (server_ == nullptr) {
        return;
    }
    // A failure to present is reported but does not stop the release below.
    if (const auto error = runGuarded([&] { server_->presentDocuments(); })) {
        fail(*error);
    }
    // The references belong to this server; once cleared, any "Object#n" from it fails as no
    // longer valid.
    references_.clear();
    server_.reset();
}

void OleContainer::presentDocuments() {
    if (server_ == nullptr) {
        return;
    }
    if (const auto error = runGuarded([&] { server_->presentDocuments(); })) {
        fail(*error);
    }
}

std::string OleContainer::getProperty(std::string_view name, RuntimeLockUse lock) {
    if (server_ == nullptr) {
        // Without a server, the read is observed and answered with the fixed text, and no error is
        // counted.
        observe(Traffic::Kind::read, name, noInterfaceAnswer);
        return std::string(noInterfaceAnswer);
    }
    std::string answer;
    const std::optional<std::string> error = runCommand(lock, [&] {
        const CommandPath path = parseCommandPath(name);
        Value value = evaluate(path, path.elements.size());
        // An object answer is registered anew on each read, so reading the same object twice gives
        // two numbers.
        answer = value.isObject() ? referenceText(value.toObject()) : value.answerText();
    });
    // Observed after the work with whatever answer was set, which is "" when the path failed
    // before that point.
    observe(Traffic::Kind::read, name, answer);
    if (error) {
        fail(*error);
        return {};
    }
    return answer;
}

namespace {

// A value of a block as the sheet shows it: a truth value "TRUE" or "FALSE" (not the answer
// text -1 or 0), so that a message about the cell names what the person sees there.
std::string shownText(const Value& value) {
    if (value.isBool()) {
        return value.toBool() ? "TRUE" : "FALSE";
    }
    return value.answerText();
}

} // namespace

AnswerBlock OleContainer::getValues(std::string_view name, RuntimeLockUse lock) {
    if (server_ == nullptr) {
        observe(Traffic::Kind::read, name, noInterfaceAnswer);
        return {};
    }
    AnswerBlock block;
    const std::optional<std::string> error = runCommand(lock, [&] {
        const CommandPath path = parseCommandPath(name);
        const Value value = evaluate(path, path.elements.size());
        // Values are copied in their stored order, which AnswerBlock::at indexes as row * columns
        // + column: in a 2 x 3 block, at(1, 2) is texts[5].
        if (const ValueArray* array = value.array()) {
            block.rows = array->rows;
            block.columns = array->columns;
            block.texts.reserve(array->values.size());
            for (const Value& one : array->values) {
                block.texts.push_back(shownText(one));
            }
        } else {
            block.rows = 1;
            block.columns = 1;
            block.texts.push_back(value.isObject() ? referenceText(value.toObject())
                                                   : shownText(value));
        }
    });
    // The observer sees only the block's size, not its texts.
    observe(Traffic::Kind::read, name,
            std::to_string(block.rows) + " x " + std::to_string(block.columns));
    if (error) {
        fail(*error);
        return {};
    }
    return block;
}

void OleContainer::setProperty(std::string_view name, std::string_view value, RuntimeLockUse lock) {
    // Observed before anything else, so a write without a server is still seen.
    observe(Traffic::Kind::write, name, value);
    if (server_ == nullptr) {
        fail(std::string(noInterfaceAnswer));
        return;
    }
    const std::optional<std::string> error = runCommand(lock, [&] {
        const CommandPath path = parseCommandPath(name);
        // The last element names the property: a one-element path writes it on the application,
        // and a longer one on the object that the elements before it reach.
        const PathElement& last = path.elements.back();
        DispatchPtr target = path.elements.size() == 1
                                 ? server_->application()
                                 : evaluate(path, path.elements.size() - 1).toObject();
        // Checked after the target is evaluated, so a failing earlier element is reported first.
        if (isReferenceName(last.name)) {
            throw AutomationError("An object reference cannot be written");
        }
        target->set(last.name, resolveArguments(last), Value(std::string(value)));
    });
    if (error) {
        fail(*error);
    }
}

// Walks the first elementCount elements: the first is a reference text or a member of the
// application, and each later one is a member of the object before it. Every value but the last
// must be an object.
Value OleContainer::evaluate(const CommandPath& path, std::size_t elementCount) {
    Value current;
    for (std::size_t i = 0; i < elementCount; ++i) {
        const PathElement& element = path.elements[i];
        // A reference is accepted only at the head of a path.
        if (i == 0 && isReferenceName(element.name)) {
            if (element.hasParentheses) {
                throw AutomationError("An object reference takes no arguments");
            }
            current = Value(resolveReference(element.name));
            continue;
        }
        DispatchPtr object = i == 0 ? server_->application() : current.toObject();
        if (object == nullptr) {
            throw AutomationError("Object required before \"" + element.written + "\"");
        }
        current = object->get(element.name, resolveArguments(element));
        if (i + 1 < elementCount && !current.isObject()) {
            throw AutomationError("\"" + element.written + "\" is not an object");
        }
    }
    return current;
}

Args OleContainer::resolveArguments(const PathElement& element) {
    Args args;
    args.reserve(element.arguments.size());
    for (const PathArgument& argument : element.arguments) {
        // A reference argument is replaced by the object it names, so an earlier answer such as
        // "Object#3" can be passed on as an argument.
        if (argument.isReference()) {
            args.emplace_back(resolveReference(argument.reference));
        } else {
            args.push_back(argument.value);
        }
    }
    return args;
}

DispatchPtr OleContainer::resolveReference(std::string_view text) const {
    // Skips the seven characters of "Object#"; numbers start at 1, so a text that strtoull reads
    // as 0 never matches and fails below.
    const std::uint64_t number = std::strtoull(std::string(text.substr(7)).c_str(), nullptr, 10);
    const auto found = references_.find(number);
    if (found == references_.end()) {
        throw AutomationError("The object reference \"" + std::string(text) +
                              "\" is no longer valid");
    }
    return found->second;
}

std::string OleContainer::referenceText(DispatchPtr object) {
    // Numbers only grow, so a number dropped by the limit or by deactivate is never reused for
    // another object.
    const std::uint64_t number = nextReference_++;
    references_.emplace(number, std::move(object));
    // The map is ordered by number, so begin() is the oldest: with no earlier removals, the 1025th
    // reference evicts Object#1.
    while (references_.size() > referenceLimit) {
        references_.erase(references_.begin());
    }
    return "Object#" + std::to_string(number);
}

void OleContainer::fail(const std::string& message) {
    // Counted and kept even when reporting is off.
    ++errorCount_;
    lastError_ = message;
    if (!reportErrors_) {
        return;
    }
    // The reporter is copied under the mutex and called outside it, so a reporter that calls
    // setErrorReporter does not block on the non-recursive mutex.
    ErrorReporter reporter;
    {
        std::lock_guard lock(reporterMutex);
        reporter = reporterSlot();
    }
    if (reporter) {
        reporter(message);
    }
}

} // namespace rt::automation
