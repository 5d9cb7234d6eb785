/*
 * Keeps one saved error per thread, so that a standard warning can still report an error after
 * later calls have changed the runtime's current error. RISAVEERROR takes a copy of the current
 * error and file error, then rolls back the transaction. STANDARDWARNING uses that copy when one
 * is set and the current error otherwise, clears the copy, and builds the message for `id`. It
 * shows the message and may halt the program, depending on the answer.
 */
#include "services/standard_warning.h"

#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/halt.h"
#include "runtime/core/text.h"
#include "runtime/data/transaction.h"
#include "runtime/ui/message_box.h"
#include "services/standard_messages.h"

namespace services {

namespace {

// Counts as empty while its code is 0. It is thread_local, so a snapshot taken on one thread is
// never reported by a warning on another.
thread_local SavedError saved;

std::string cut255(std::string text) {
    if (text.size() > 255) {
        text.resize(255);
    }
    return text;
}

std::int32_t asNumber(std::string_view text) {
    return static_cast<std::int32_t>(rt::valInteger(text));
}

std::string described(std::int32_t code, const std::string& text, std::int32_t fileCode,
                      const std::string& fileText) {
    // For a file-system error, the file error's text and code replace the general ones. Either way
    // the code is appended in parentheses: text "Access denied" with code 5 gives "Access denied
    // (5)".
    if (code == rt::error::FileSystemError) {
        return fileText + " (" + rt::numberText(fileCode) + ")";
    }
    return text + " (" + rt::numberText(code) + ")";
}

} // namespace

SavedError savedError() {
    return saved;
}

DescribedError describeLastError() {
    if (saved.code != 0) {
        return {saved.code, described(saved.code, saved.text, saved.fileCode, saved.fileText)};
    }
    const std::int32_t code = rt::errorCode();
    return {code, described(code, rt::errorText(), asNumber(rt::fileErrorCode()), rt::fileError())};
}

} // namespace services

std::int32_t STANDARDWARNING(std::int32_t id, std::string_view text1, std::string_view text2) {
    const services::DescribedError error = services::describeLastError();
    // The copy is cleared before anything is shown, so the next warning falls back to the current
    // error unless RISAVEERROR runs again.
    services::saved = {};
    const rt::String<150> errorText(error.text);
    const auto message = services::composeStandardMessage(
        id, services::MessageValues{text1, text2, errorText.view(), error.code});
    if (!message) {
        return 0;
    }
    const int answer = rt::ui::message(message->text, message->caption, message->icon,
                                       message->buttons, message->defaultButton);
    // A message with halt text ends the program unless it names a continue answer and the user
    // gave exactly that answer.
    if (message->haltText && (message->continueAnswer == 0 || answer != message->continueAnswer)) {
        rt::halt(*message->haltText);
    }
    return answer;
}

void RISAVEERROR() {
    services::saved = services::SavedError{rt::errorCode(), services::cut255(rt::errorText()),
                                           services::asNumber(rt::fileErrorCode()),
                                           services::cut255(rt::fileError())};
    rt::data::rollback();
}
