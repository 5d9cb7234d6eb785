#include "program_end.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/halt.h"
#include "runtime/core/thread.h"
#include "runtime/ui/message_box.h"

#include <condition_variable>
#include <mutex>

namespace scenario {

namespace {

struct EndRecord {
    std::mutex mutex;
    std::condition_variable never;
    bool ended = false;
    std::optional<std::string> haltMessage; // Windows-1250
};

EndRecord& record() {
    // Never destroyed: parked program threads hold its mutex's condition until the process ends.
    static EndRecord& instance = *new EndRecord;
    return instance;
}

[[noreturn]] void endHere() {
    auto& end = record();
    {
        const std::lock_guard lock(end.mutex);
        end.ended = true; // before the thread looks idle, so a runner that sees it idle knows
    }
    const rt::IdleWait idle; // releases the runtime lock
    std::unique_lock lock(end.mutex);
    for (;;) {
        end.never.wait(lock);
    }
}

} // namespace

void watchProgramEnd() {
    rt::setHaltMessageHandler([](const std::string& message) {
        rt::ui::message(message, "", rt::ui::Icon::Stop, rt::ui::button::ok);
        const std::lock_guard lock(record().mutex);
        record().haltMessage = message;
    });
    rt::setProgramEndHandler([] { endHere(); });
}

bool programEnded() {
    const std::lock_guard lock(record().mutex);
    return record().ended;
}

std::string programEndText() {
    const std::lock_guard lock(record().mutex);
    std::string text = "the program has ended";
    if (record().haltMessage) {
        text += " with the message \"" + rt::cp1250ToUtf8(*record().haltMessage) + "\"";
    }
    return text;
}

} // namespace scenario
