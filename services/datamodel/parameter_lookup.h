#pragma once

// The lookup of a named parameter in the queue that a program fills from its parameter file
// at start-up: the name is put into the queue's buffer (so it is compared as cut or padded to
// the width of the name field) and looked up; a name that is not there shows "Parametar nije
// podešen|", the name as held, "|" and the error text, and gives an empty value.

#include "runtime/core/error.h"
#include "runtime/core/queue.h"
#include "runtime/ui/message_box.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace services {

// The lookup goes through the queue's one buffer: threads that look parameters up at the same
// time (two stations' saves, a procedure thread beside the window's) take turns, so that none
// finds the name another put there or reads the row another copied in.
template <class Row>
std::mutex& parameterLookupMutex() {
    static std::mutex mutex;
    return mutex;
}

// The value of `wanted` and the name as the queue's buffer held it (cut or padded to the name
// field), the value absent when the queue has no such name.
template <class Row, class Name, class Value>
std::pair<std::optional<Value>, Name> findParameterHeld(rt::Queue<Row>& queue, Name Row::*name,
                                                        Value Row::*value,
                                                        std::string_view wanted) {
    const std::lock_guard lock(parameterLookupMutex<Row>());
    queue.buffer().*name = wanted;
    const Name held = queue.buffer().*name;
    if (queue.getByKey(name)) {
        return {queue.buffer().*value, held};
    }
    return {std::nullopt, held};
}

// The value of the parameter `wanted`, or nothing when the queue has no such name; says
// nothing either way.
template <class Row, class Name, class Value>
std::optional<Value> findParameter(rt::Queue<Row>& queue, Name Row::*name, Value Row::*value,
                                   std::string_view wanted) {
    return findParameterHeld(queue, name, value, wanted).first;
}

template <class Row, class Name, class Value>
Value lookupParameter(rt::Queue<Row>& queue, Name Row::*name, Value Row::*value,
                      std::string_view wanted) {
    const auto [found, held] = findParameterHeld(queue, name, value, wanted);
    if (found) {
        return *found;
    }
    rt::ui::message("Parametar nije pode\x9A"
                    "en|" +
                    held.str() + "|" + rt::errorText());
    return {};
}

} // namespace services
