#include "services/messages/standard_warning.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/halt.h"
#include "runtime/core/server_errors.h"
#include "runtime/core/text.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/save_transaction.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/messages/connection_lost.h"
#include "services/messages/standard_messages.h"

#include <optional>
#include <utility>

namespace services {

namespace {

thread_local SavedError saved;

// The meeting with another workstation's save that the thread's last message told as its own
// failure; the next message takes it, whatever it is.
thread_local std::optional<rt::Failure> toldMeeting;

std::string cut255(std::string text) {
    if (text.size() > 255) {
        text.resize(255);
    }
    return text;
}

std::int32_t asNumber(std::string_view text) {
    return static_cast<std::int32_t>(rt::valInteger(text));
}

std::string described(std::int32_t code, const std::string& text, const std::string& fileCode,
                      const std::string& fileText) {
    if (code == rt::error::FileSystemError) {
        return rt::serverErrorText(asNumber(fileCode), fileText).value_or(fileText) + " (" +
               (fileCode.empty() ? std::string("0") : fileCode) + ")";
    }
    return text + " (" + rt::numberText(code) + ")";
}

// What a standard message that reports a failed operation says was not done (UTF-8), for the
// one message that replaces it when the failure is that the server cannot be reached.
std::optional<std::string_view> notDoneBy(std::int32_t id, std::string_view text1) {
    if (id == 31 && rt::equalsClipped(text1, "Put")) {
        return "Promjena nije spremljena.";
    }
    switch (id) {
    case 7:
        return "Unos je prekinut.";
    case 12:
    case 15:
    case 16:
        return "Promjena nije spremljena.";
    case 14:
        return "Novi podatak nije upisan.";
    case 17:
    case 18:
    case 31:
        return "Podatak nije obrisan.";
    case 25:
        return "Novi broj nije dodijeljen.";
    case 34:
        return "Ništa nije spremljeno.";
    case 35:
    case 36:
        return "Podaci nisu pročitani.";
    default:
        return std::nullopt;
    }
}

// The failure that the message reports: the kept one, else the thread's own.
rt::Failure reported(const SavedError& kept) {
    if (kept.code != 0) {
        return rt::Failure{kept.code, kept.fileCodeText, kept.fileText, {}};
    }
    return rt::Failure::now();
}

// A failed operation that met another workstation's save (it held the rows past the lock wait,
// or the server ended one of two saves that waited for each other), said in the person's
// words as the donation forms say it: what was not done, why, and the message's question
// when it asks one.
std::string meetingText(std::string_view notDone, const rt::Failure& met, int buttons) {
    std::string text = rt::utf8ToCp1250(notDone) + "|" + met.reason();
    if ((buttons & (rt::ui::button::yes | rt::ui::button::retry)) != 0) {
        text += rt::utf8ToCp1250("|Želite li pokušati ponovno?");
    }
    return text;
}

// The questions that follow a failed write's message and ask whether to try again; they hold
// no error of their own, so they tell the one that the message before them told.
bool asksToTryAgain(std::int32_t id) {
    return id == 16 || id == 18;
}

// The meeting that message `id` tells, if it tells one: the failure it reports, or for a
// question that asks to try again right after a message that told a meeting, that meeting.
std::optional<rt::Failure> meetingTold(std::int32_t id, const rt::Failure& failure,
                                       std::optional<rt::Failure> toldBefore) {
    if (rt::data::metAnotherSave(failure)) {
        return failure;
    }
    if (asksToTryAgain(id)) {
        return toldBefore;
    }
    return std::nullopt;
}

// The answer of a message that was not shown: the one that gives up.
std::int32_t givingUp(int buttons) {
    if ((buttons & rt::ui::button::cancel) != 0) {
        return rt::ui::button::cancel;
    }
    if ((buttons & rt::ui::button::no) != 0) {
        return rt::ui::button::no;
    }
    return rt::ui::button::ok;
}

} // namespace

SavedError savedError() {
    return saved;
}

DescribedError describeLastError() {
    if (saved.code != 0) {
        return {saved.code, described(saved.code, saved.text, saved.fileCodeText, saved.fileText)};
    }
    const std::int32_t code = rt::errorCode();
    return {code, described(code, rt::errorText(), rt::fileErrorCode(), rt::fileError())};
}

} // namespace services

std::int32_t STANDARDWARNING(std::int32_t id, std::string_view text1, std::string_view text2) {
    const std::optional<rt::Failure> toldBefore = std::exchange(services::toldMeeting, {});
    const services::DescribedError error = services::describeLastError();
    const services::SavedError kept = std::exchange(services::saved, {});
    const bool serverLost = kept.code != 0
                                ? rt::data::connectionFailed(kept.code, kept.fileCodeText)
                                : rt::data::connectionFailed();
    const rt::String<150> errorText(error.text);
    const auto message = services::composeStandardMessage(
        id, services::MessageValues{text1, text2, errorText.view(), error.code});
    if (!message) {
        return 0;
    }
    const auto notDone = services::notDoneBy(id, text1);
    if (notDone && !serverLost && rt::data::connectionFailureTold()) {
        // A failure that follows from the lost server in the same action: told already.
        return services::givingUp(message->buttons);
    }
    if (serverLost && notDone) {
        if (kept.code != 0) {
            rt::setError(kept.code, kept.fileCodeText, kept.fileText);
        }
        services::tellConnectionLost(rt::utf8ToCp1250(*notDone));
        return services::givingUp(message->buttons);
    }
    const rt::Failure failure = services::reported(kept);
    const std::optional<rt::Failure> met =
        notDone ? services::meetingTold(id, failure, toldBefore) : std::nullopt;
    if (met && rt::data::metAnotherSave(failure)) {
        services::toldMeeting = met; // its own, which the question after it tells again
    }
    const int answer = rt::ui::message(met ? services::meetingText(*notDone, *met, message->buttons)
                                           : message->text,
                                       met ? std::string() : message->caption, message->icon,
                                       message->buttons, message->defaultButton);
    if (message->haltText && (message->continueAnswer == 0 || answer != message->continueAnswer)) {
        rt::halt(*message->haltText);
    }
    return answer;
}

void RISAVEERROR() {
    services::saved = services::SavedError{rt::errorCode(), services::cut255(rt::errorText()),
                                           services::asNumber(rt::fileErrorCode()),
                                           services::cut255(rt::fileError()), rt::fileErrorCode()};
    rt::data::rollback();
}
