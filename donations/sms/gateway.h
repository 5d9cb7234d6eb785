#pragma once

// One SMS through the web gateway: a JSON request {"from","to","text"} sent over HTTPS by
// curl, run with an argument list and no shell. The access key goes to curl on its standard
// input (a header read with "-H @-" from a file of mode 0600 in a private folder), never on a
// command line; the server's certificate is verified (an extra CA file may be named), and
// only https addresses are used. The answer is read from a fresh file of that folder, so an
// answer of an earlier call never stands for this one.

#include <string>
#include <string_view>

namespace donations {

// The gateway settings (GSMS) in the program's code page; `caFile` empty: the system's CAs.
struct SmsGatewaySettings {
    std::string key;
    std::string link;
    std::string sender;
    std::string text;
    std::string caFile;
};

struct SmsOutcome {
    bool accepted = false;
    std::string messageId; // whole, as the gateway gave it
    std::string problem;   // why it was not accepted, for the user (in cp1250)
};

// The request body, in UTF-8.
std::string smsRequestBody(std::string_view sender, std::string_view mobile, std::string_view text);

// The message identifier named in the gateway's answer, whole; empty when the answer names
// none.
std::string smsMessageId(std::string_view answer);

// What the gateway's answer says of the message: accepted with its identifier, or refused with
// the reason. Accepted on a success status (2xx; a redirect is no success) whose answer names
// a message identifier, unless the message's status (its group or name) names a refusal:
// REJECTED, UNDELIVERABLE, EXPIRED or FAILED. Any other status word (PENDING, QUEUED, SENT,
// DELIVERED ...) or none at all means that the gateway has the message: counting it unsent
// would send it twice.
SmsOutcome smsAnswerOutcome(int httpStatus, std::string_view answer);

// Sends one message to `mobile` and reads the answer as `smsAnswerOutcome` does; a call that
// curl could not make is refused with curl's exit code and what it means (curl_failure.h).
SmsOutcome sendSms(const SmsGatewaySettings& settings, std::string_view mobile);

} // namespace donations
