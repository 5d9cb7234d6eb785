#pragma once

// What made an operation fail, as a value: taken from the calling thread's error state at the
// moment of the failure, so that what runs after it (a rollback, another read, the next row)
// cannot change what is reported. Code that writes in a transaction returns one to its caller,
// which rolls back and then tells the person.
//
//   if (!EVIDENCIJAPRIZNANJA.put()) {
//       return rt::Failure::now(rt::utf8ToCp1250("upis priznanja davatelja ") + ...);
//   }
//   ...
//   const rt::Status written = write();   // the transaction ends in write() or here
//   if (!written) {
//       rt::ui::message("... nije upisano.|" + written.failure().sentence());
//   }

#include <optional>
#include <string>

namespace rt {

struct Failure {
    int code = 0;           // the runtime's error code (error.h)
    std::string driverCode; // the driver's own code (the server's error number), may be empty
    std::string driverText; // the driver's own text (the server's message), may be empty
    std::string step;       // what was being done, in the person's words; may be empty

    // The calling thread's error now, with what was being done.
    static Failure now(std::string step = {});
    // A failure that the step says in full, without an error ("Davatelj ... ne postoji").
    static Failure plain(std::string step) { return Failure{0, {}, {}, std::move(step)}; }

    // Why, in one line: the server's own message (without the driver's "[...]" tags) and its
    // number for a statement it refused (90 File System Error), else the runtime's text of the
    // code ("Creates Duplicate Key (40)"), the server's message added where it brought one.
    std::string reason() const;

    // Whether there is no error behind the step (plain()).
    bool saysItAll() const;

    // "step: reason"; the step alone when it says it all, the reason alone without a step.
    std::string sentence() const;
};

// The outcome of an operation that succeeds or fails for a reason.
class [[nodiscard]] Status {
public:
    Status() = default; // succeeded
    Status(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    // Only when !ok().
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

} // namespace rt
