// The headless backend: answering message boxes, pop-up menus and dialogs.

#include "runtime/core/croatian_case.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless/backend.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/text_match.h"
#include "runtime/ui/thread_events.h"

namespace rt::ui {

namespace {

// Yields at compile time the position of Spec among RequestSpec's alternatives, to compare with
// spec.index() of open requests.
template <class Spec>
constexpr std::size_t indexOf() {
    return RequestSpec(Spec{}).index();
}

std::string buttonKey(std::string_view label) {
    // Button labels and wanted text are compared in this form, after withoutBlanksAndAccelerator
    // and upper-casing, so case and the accelerator mark do not matter.
    return rt::upper(withoutBlanksAndAccelerator(label));
}

constexpr const char* requestName(std::size_t index) {
    // Names follow RequestSpec's alternatives by index and serve only error texts; index 5 and
    // above all read as printer dialog.
    switch (index) {
    case 0:
        return "message box";
    case 1:
        return "pop-up menu";
    case 2:
        return "file dialog";
    case 3:
        return "font dialog";
    case 4:
        return "colour dialog";
    default:
        return "printer dialog";
    }
}

} // namespace

HeadlessBackend::OpenRequest& HeadlessBackend::newestRequest(std::size_t kindIndex, RequestId id) {
    // Searched from the back, so the newest open request of the kind wins; id 0 takes any id,
    // another id must match exactly.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->request.spec.index() == kindIndex && (id == 0 || it->request.id == id)) {
            return *it;
        }
    }
    throw DriverError(std::string("no ") + requestName(kindIndex) + " is open");
}

void HeadlessBackend::answerLocked(OpenRequest& open, Answer answer) {
    // The queue and id are copied first: open refers into requests_, and erase_if destroys that
    // element before the answer is sent.
    const auto events = open.request.events;
    const RequestId id = open.request.id;
    // Every request with this id is removed, then the answer goes to the requesting thread's
    // events.
    std::erase_if(requests_, [id](const OpenRequest& other) { return other.request.id == id; });
    events->answer(id, std::move(answer));
}

std::optional<RequestInfo> HeadlessBackend::findMessage(std::string_view textPart) const {
    const Lock lock(mutex_);
    // Newest first; the match is a case-sensitive substring of the box's text, and a copy of the
    // request's data is returned.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        const auto* box = std::get_if<MessageBoxSpec>(&it->request.spec);
        if (box != nullptr && box->text.find(textPart) != std::string::npos) {
            return RequestInfo{it->request.id, it->request.thread, it->request.spec};
        }
    }
    return std::nullopt;
}

void HeadlessBackend::answerMessage(std::string_view buttonText, RequestId request) {
    {
        const Lock lock(mutex_);
        auto& open = newestRequest(indexOf<MessageBoxSpec>(), request);
        const auto& box = std::get<MessageBoxSpec>(open.request.spec);
        const std::string wanted = buttonKey(buttonText);
        std::string offered;
        // Labels are collected for the error as they are passed over and the first matching button
        // answers; with no match the error ends like "it has [Yes] [No]".
        for (const auto& button : box.buttons) {
            if (buttonKey(button.label) == wanted) {
                Answer answer;
                answer.choice = button.value;
                answer.ok = true;
                answerLocked(open, std::move(answer));
                changed();
                return;
            }
            offered += " [" + button.label + "]";
        }
        throw DriverError("the message box has no button \"" + std::string(buttonText) +
                          "\"; it has" + offered);
    }
}

void HeadlessBackend::answerMessageDefault(RequestId request) {
    {
        const Lock lock(mutex_);
        auto& open = newestRequest(indexOf<MessageBoxSpec>(), request);
        const auto& box = std::get<MessageBoxSpec>(open.request.spec);
        Answer answer;
        // defaultIndex is read through at(), which throws std::out_of_range when it is not a
        // button's index.
        answer.choice = box.buttons.at(static_cast<std::size_t>(box.defaultIndex)).value;
        answer.ok = true;
        answerLocked(open, std::move(answer));
    }
    changed();
}

namespace {

// What a key does on a message box: the button it presses (0-based), or -1; `focused` moves
// with Tab and the arrows.
int buttonOfKey(const MessageBoxSpec& box, int& focused, int code) {
    const int count = static_cast<int>(box.buttons.size());
    const int plain = key::base(code);
    if (code == key::esc) {
        // Esc answers with escapeIndex directly; Enter and Space press the focused button.
        return box.escapeIndex;
    }
    if (code == key::enter || code == key::space) {
        return focused;
    }
    if (code == key::tab || code == key::right || code == key::down) {
        // Focus wraps: with 3 buttons, Shift+Tab from button 0 gives (0 + 3 - 1) % 3 = 2.
        focused = (focused + 1) % count;
    } else if (code == key::shiftTab || code == key::left || code == key::up) {
        focused = (focused + count - 1) % count;
    } else if (key::hasAlt(code) && plain > ' ') {
        for (int i = 0; i < count; ++i) {
            const char letter = acceleratorOf(box.buttons[static_cast<std::size_t>(i)].label);
            if (letter != 0 && rt::upperChar(letter) == rt::upperChar(static_cast<char>(plain))) {
                return i;
            }
        }
    }
    return -1;
}

} // namespace

void HeadlessBackend::keyToMessage(int code, char /*character*/, RequestId request) {
    {
        const Lock lock(mutex_);
        auto& open = newestRequest(indexOf<MessageBoxSpec>(), request);
        const auto& box = std::get<MessageBoxSpec>(open.request.spec);
        // A negative focusedButton means no key came yet; the first key starts from the default
        // button.
        if (open.focusedButton < 0) {
            open.focusedButton = box.defaultIndex;
        }
        const int pressed = buttonOfKey(box, open.focusedButton, code);
        // A key that only moves the focus leaves the box open, with the new focused button stored
        // on the request.
        if (pressed >= 0) {
            Answer answer;
            answer.choice = box.buttons.at(static_cast<std::size_t>(pressed)).value;
            answer.ok = true;
            answerLocked(open, std::move(answer));
        }
    }
    changed();
}

void HeadlessBackend::choosePopup(std::string_view itemText) {
    {
        const Lock lock(mutex_);
        auto& open = newestRequest(indexOf<PopupSpec>(), 0);
        const auto& menu = std::get<PopupSpec>(open.request.spec);
        // Items match ignoring the accelerator, surrounding blanks and case; separators are
        // skipped.
        const std::string wanted = rt::upper(rt::trim(withoutAccelerator(itemText)));
        for (const auto& item : menu.items) {
            if (item.separator || rt::upper(rt::trim(withoutAccelerator(item.text))) != wanted) {
                continue;
            }
            // The first matching item decides: when it is disabled the call fails, with no search
            // for a later enabled item of the same text.
            if (!item.enabled) {
                throw DriverError("the pop-up item \"" + item.text + "\" is disabled");
            }
            Answer answer;
            // The answer is the item's position field, not its index in menu.items.
            answer.choice = item.position;
            answer.ok = true;
            answerLocked(open, std::move(answer));
            changed();
            return;
        }
        throw DriverError("the pop-up menu has no item \"" + std::string(itemText) + "\"");
    }
}

void HeadlessBackend::dismissPopup() {
    {
        const Lock lock(mutex_);
        // A default Answer dismisses the newest pop-up without a choice.
        answerLocked(newestRequest(indexOf<PopupSpec>(), 0), Answer{});
    }
    changed();
}

void HeadlessBackend::answerFile(std::optional<std::string> path) {
    {
        const Lock lock(mutex_);
        Answer answer;
        // An empty optional answers as cancelled, with ok false and empty text; each dialog answer
        // goes to the newest open request of its kind.
        answer.ok = path.has_value();
        answer.text = path.value_or(std::string{});
        answerLocked(newestRequest(indexOf<FileDialogSpec>(), 0), std::move(answer));
    }
    changed();
}

void HeadlessBackend::answerFont(std::optional<FontSpec> font) {
    {
        const Lock lock(mutex_);
        Answer answer;
        answer.ok = font.has_value();
        answer.font = font.value_or(FontSpec{});
        answerLocked(newestRequest(indexOf<FontDialogSpec>(), 0), std::move(answer));
    }
    changed();
}

void HeadlessBackend::answerColor(std::optional<Color> color) {
    {
        const Lock lock(mutex_);
        Answer answer;
        answer.ok = color.has_value();
        answer.color = color.value_or(Color{});
        answerLocked(newestRequest(indexOf<ColorDialogSpec>(), 0), std::move(answer));
    }
    changed();
}

void HeadlessBackend::answerPrinter(std::optional<std::string> printer) {
    {
        const Lock lock(mutex_);
        Answer answer;
        answer.ok = printer.has_value();
        answer.text = printer.value_or(std::string{});
        answerLocked(newestRequest(indexOf<PrinterDialogSpec>(), 0), std::move(answer));
    }
    changed();
}

} // namespace rt::ui
