#pragma once

// The lookup of a named parameter in the queue that a program fills from its parameter file
// at start-up: the name is put into the queue's buffer (so it is compared as cut or padded to
// the width of the name field) and looked up; a name that is not there shows "Parametar nije
// podešen|", the name as held, "|" and the error text, and gives an empty value.

#include "runtime/core/error.h"
#include "runtime/core/queue.h"
#include "runtime/ui/message_box.h"

#include <optional>
#include <string_view>

namespace services {

// The value of the parameter `wanted`, or nothing when the queue has no such name; says
// nothing either way.
template <class Row, class Name, class Value>
std::optional<Value> findParameter(rt::Queue<Row>& queue, Name Row::*name, Value Row::*value,
                                   std::string_view wanted) {
    queue.buffer().*name = wanted;
    if (queue.getByKey(name)) {
        return queue.buffer().*value;
    }
    return std::nullopt;
}

template <class Row, class Name, class Value>
Value lookupParameter(rt::Queue<Row>& queue, Name Row::*name, Value Row::*value,
                      std::string_view wanted) {
    if (auto found = findParameter(queue, name, value, wanted)) {
        return *found;
    }
    rt::ui::message("Parametar nije pode\x9A"
                    "en|" +
                    (queue.buffer().*name).str() + "|" + rt::errorText());
    return {};
}

} // namespace services
