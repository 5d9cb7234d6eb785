/*
 * Sends one SMS by running curl with an argument list, then turns the files curl leaves behind
 * into an outcome. sendSms creates a private temporary folder and writes the authorization header
 * into it. It builds the JSON body with smsRequestBody and has curl write the answer body, the
 * headers and the errors into separate files of that folder. The last HTTP status in the header
 * file decides between a curl failure and a reading of the answer by smsAnswerOutcome. That
 * function parses the first message with Qt's JSON classes, or scans plain text for refusal words
 * and the identifier. The folder and its files are removed when sendSms returns.
 */
#include "donations/sms/gateway.h"

#include "donations/sms/curl_failure.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/desktop/outside_programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace donations {

namespace {

namespace fs = std::filesystem;

// Settings and row texts are in cp1250; they are clipped and converted to UTF-8 so that QString
// and the JSON writer receive the right characters.
QString utf16(std::string_view cp1250) {
    return QString::fromStdString(rt::cp1250ToUtf8(rt::clip(cp1250)));
}

// A folder of mode 0700 of this call alone, removed with everything in it at the end.
class PrivateFolder {
public:
    PrivateFolder() {
        // mkdtemp replaces the trailing XXXXXX with a unique suffix in place and creates the
        // folder with mode 0700. On failure path_ stays empty, which made() reports.
        const fs::path base = fs::temp_directory_path() / "vomar-sms-XXXXXX";
        std::string pattern = base.string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~PrivateFolder() {
        if (!path_.empty()) {
            // Removal errors are swallowed so that the destructor never throws and a leftover
            // folder never turns a sent message into a failure.
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool made() const { return !path_.empty(); }
    fs::path file(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// Writes `text` into a new file that only its owner may read.
bool writePrivate(const fs::path& path, std::string_view text) {
    // With umask 077 the file that ofstream creates is unreadable to others from its first moment.
    // The old mask is restored at once because umask applies to the whole process.
    const mode_t before = ::umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ::umask(before);
    out << text;
    out.close();
    // chmod sets 0600 explicitly, whatever the mask was; false when the write, the close or the
    // chmod failed.
    return out.good() && ::chmod(path.c_str(), 0600) == 0;
}

// A file that cannot be opened gives an empty string, which the callers read as no answer, no
// headers or no error text.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The status code of the last "HTTP/..." line of the answer's headers; 0 when there is none.
int lastHttpStatus(std::string_view headers) {
    // Every line is examined and a later HTTP/ line overwrites an earlier one, so after a redirect
    // or an interim answer the final status is kept. For example, "HTTP/1.1 100 Continue" followed
    // by "HTTP/2 200" gives 200.
    int status = 0;
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        if (end == std::string_view::npos) {
            end = headers.size();
        }
        const std::string_view line = headers.substr(start, end - start);
        if (line.starts_with("HTTP/")) {
            const std::size_t blank = line.find(' ');
            // The check requires the space plus three more characters. A short line such as
            // "HTTP/1.1 20" is skipped and leaves any earlier status in place.
            if (blank != std::string_view::npos && line.size() >= blank + 4) {
                const std::string_view digits = line.substr(blank + 1, 3);
                if (std::all_of(digits.begin(), digits.end(),
                                [](char c) { return c >= '0' && c <= '9'; })) {
                    status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
                }
            }
        }
        // Past the last line, end + 1 exceeds the size and ends the loop.
        start = end + 1;
    }
    return status;
}

// The answer's text for a message, shortened and on one line, in cp1250.
std::string answerExcerpt(std::string_view answer) {
    // At most 160 bytes of the answer are kept. Line breaks and tabs become blanks so that the
    // user's message stays on one line.
    std::string text(answer.substr(0, 160));
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return rt::utf8ToCp1250(rt::trim(text));
}

// Trimmed and upper-cased so that comparisons with the refusal words ignore case and surrounding
// blanks.
std::string upper(const QString& text) {
    return text.trimmed().toUpper().toStdString();
}

// The first message of the answer: its status (group and name, or the status text itself,
// and its description) and its identifier; `json` false when the answer is no JSON object.
struct AnswerMessage {
    bool json = false;
    std::string group;
    std::string name;
    std::string description;
    std::string id;
};

// When the object holds a "messages" array, its first element is read as the message; otherwise
// the top-level object itself is taken as the message.
AnswerMessage firstMessage(std::string_view answer) {
    AnswerMessage first;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(answer.data(), static_cast<qsizetype>(answer.size())));
    if (!document.isObject()) {
        return first;
    }
    first.json = true;
    QJsonObject message = document.object();
    if (const QJsonValue messages = message.value("messages"); messages.isArray()) {
        message = messages.toArray().first().toObject();
    }
    const QJsonValue status = message.value("status");
    // A status may be a plain string, kept as the name, or an object whose groupName, name and
    // description are taken separately.
    if (status.isString()) {
        first.name = upper(status.toString());
    } else if (status.isObject()) {
        const QJsonObject object = status.toObject();
        first.group = upper(object.value("groupName").toString());
        first.name = upper(object.value("name").toString());
        first.description = object.value("description").toString().toStdString();
    }
    const QJsonValue id = message.value("messageId");
    // A numeric identifier is printed with no decimals, e.g. 12345 gives "12345" rather than a
    // floating form. Other non-string values give an empty identifier.
    const QString idText = id.isDouble() ? QString::number(id.toDouble(), 'f', 0) : id.toString();
    first.id = idText.trimmed().toStdString();
    return first;
}

constexpr std::array<std::string_view, 4> refusals = {"REJECTED", "UNDELIVERABLE", "EXPIRED",
                                                      "FAILED"};

// The first refusal word that an answer which is no JSON holds anywhere (in capitals), or
// empty.
std::string refusalInText(std::string_view answer) {
    // Each word is searched as a substring of the whole upper-cased text, and the order of
    // `refusals` decides which word is returned when several occur.
    const std::string text =
        upper(QString::fromUtf8(answer.data(), static_cast<qsizetype>(answer.size())));
    for (const std::string_view word : refusals) {
        if (text.find(word) != std::string::npos) {
            return std::string(word);
        }
    }
    return {};
}

// Whether a word of the status (its parts between underscores, in the group or the name)
// says that the gateway refused the message or could not deliver it.
bool namesRefusal(const AnswerMessage& message) {
    // Each text is split at underscores and every part is compared whole. For example,
    // "REJECTED_NETWORK" matches through "REJECTED", while "PENDING_WAITING_DELIVERY" has no
    // match. The `<=` also checks the last part once, and an empty text gives one empty part that
    // matches nothing.
    for (const std::string& text : {message.group, message.name}) {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('_', start), text.size());
            const std::string_view word = std::string_view(text).substr(start, end - start);
            if (std::find(refusals.begin(), refusals.end(), word) != refusals.end()) {
                return true;
            }
            start = end + 1;
        }
    }
    return false;
}

// "GROUP NAME (description)" of a status, each part only where the answer gives it.
std::string statusWords(const AnswerMessage& message) {
    // The group leads when present and the name follows only if it differs. For example, group
    // "REJECTED" with name "REJECTED_DESTINATION" gives "REJECTED REJECTED_DESTINATION". For an
    // answer that is not JSON, only the found refusal word is set.
    std::string said = message.group.empty() ? message.name : message.group;
    if (!message.name.empty() && message.name != said) {
        said += " " + message.name;
    }
    if (!message.description.empty()) {
        said += " (" + message.description + ")";
    }
    return said;
}

} // namespace

std::string smsRequestBody(std::string_view sender, std::string_view mobile,
                           std::string_view text) {
    QJsonObject body;
    body.insert("from", utf16(sender));
    body.insert("to", utf16(mobile));
    body.insert("text", utf16(text));
    // Compact JSON; QJsonDocument escapes quotes and control characters in the text.
    return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

// A plain text search for "messageId", then a colon and a quoted value, with blanks allowed around
// the colon. Only a value in double quotes is taken, up to the next double quote; any other form
// gives an empty identifier.
std::string smsMessageId(std::string_view answer) {
    constexpr std::string_view word = "\"messageId\"";
    const auto at = answer.find(word);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view rest = answer.substr(at + word.size());
    const auto colon = rest.find_first_not_of(" \t\r\n");
    if (colon == std::string_view::npos || rest[colon] != ':') {
        return {};
    }
    rest = rest.substr(colon + 1);
    const auto quote = rest.find_first_not_of(" \t\r\n");
    if (quote == std::string_view::npos || rest[quote] != '"') {
        return {};
    }
    rest = rest.substr(quote + 1);
    const auto end = rest.find('"');
    if (end == std::string_view::npos) {
        return {};
    }
    return std::string(rest.substr(0, end));
}

SmsOutcome smsAnswerOutcome(int httpStatus, std::string_view answer) {
    SmsOutcome outcome;
    const std::string code = "HTTP " + std::to_string(httpStatus);
    // Outside 200 to 299 the answer is refused without being parsed. A 3xx status is marked as a
    // redirect, e.g. 301 gives "HTTP 301 (preusmjerenje): " followed by the excerpt.
    if (httpStatus < 200 || httpStatus > 299) {
        outcome.problem =
            httpStatus >= 300 && httpStatus <= 399
                ? code + rt::utf8ToCp1250(" (preusmjerenje): ") + answerExcerpt(answer)
                : code + ": " + answerExcerpt(answer);
        return outcome;
    }
    AnswerMessage message = firstMessage(answer);
    // For an answer that is not JSON, the name becomes the first refusal word found in the text,
    // so namesRefusal and statusWords work on both kinds of answer.
    if (!message.json) {
        message.name = refusalInText(answer);
    }
    if (namesRefusal(message)) {
        outcome.problem = code + ", status " + rt::utf8ToCp1250(statusWords(message));
        return outcome;
    }
    // The identifier comes from the parsed message, or from the text search when the answer is not
    // JSON; a 2xx answer without one is refused.
    outcome.messageId = message.json ? message.id : smsMessageId(answer);
    if (outcome.messageId.empty()) {
        outcome.problem =
            code + rt::utf8ToCp1250(", odgovor bez oznake poruke: ") + answerExcerpt(answer);
        return outcome;
    }
    outcome.accepted = true;
    return outcome;
}

SmsOutcome sendSms(const SmsGatewaySettings& settings, std::string_view mobile) {
    SmsOutcome outcome;
    // The folder lives until this function returns, so every file below is removed on each return
    // path.
    PrivateFolder folder;
    if (!folder.made()) {
        outcome.problem = "no private folder for the call";
        return outcome;
    }
    const fs::path header = folder.file("authorization");
    const fs::path answer = folder.file("odgovor.txt");
    const fs::path answerHeaders = folder.file("zaglavlje.txt");
    const fs::path curlErrors = folder.file("greske.txt");
    // The key is written to a file that curl reads through "-H @-", so it never appears in the
    // argument list.
    if (!writePrivate(header, "Authorization: App " + std::string(rt::clip(settings.key)) + "\n")) {
        outcome.problem = "the key cannot be handed to curl";
        return outcome;
    }
    shell::ProgramCall call;
    // "--proto =https" allows only https; "--fail-with-body" makes curl end with an error on an
    // HTTP error status while still writing the body; "--max-time" limits the whole call to 60
    // seconds.
    call.arguments = {"curl",         "--silent",
                      "--show-error", "--fail-with-body",
                      "--proto",      "=https",
                      "--max-time",   "60",
                      "-H",           "@-",
                      "-H",           "Content-Type: application/json",
                      "-H",           "Accept: application/json"};
    // The CA file is added only when set, so an empty setting leaves curl's default certificate
    // store in use.
    if (const std::string ca(rt::clip(settings.caFile)); !ca.empty()) {
        call.arguments.insert(call.arguments.end(), {"--cacert", ca});
    }
    // The body travels as an argument. -D writes the received headers, -o the body and --stderr
    // curl's error text, each into the private folder; the link comes last as the address.
    call.arguments.insert(call.arguments.end(),
                          {"--data-binary", smsRequestBody(settings.sender, mobile, settings.text),
                           "--stderr", curlErrors.string(), "-D", answerHeaders.string(), "-o",
                           answer.string(), std::string(rt::clip(settings.link))});
    // The header file is named as the call's input, which is what "-H @-" reads.
    call.input = header.string();
    const int exitCode = shell::runAndWait(call);
    const std::string text = readAll(answer);
    // Read after the run; a status of 0 means no header file or no HTTP/ line in it.
    const int httpStatus = lastHttpStatus(readAll(answerHeaders));
    // With --fail-with-body curl ends with 22 on an error status and still keeps the answer.
    if (httpStatus == 0 || (exitCode != 0 && exitCode != 22)) {
        // curl's error output is shortened to one line in cp1250 before curlFailureText uses it
        // for codes without a meaning of their own.
        outcome.problem = curlFailureText(exitCode, answerExcerpt(readAll(curlErrors)));
        return outcome;
    }
    // An HTTP error with exit code 22 reaches this point as well, and smsAnswerOutcome reports it
    // by its status.
    return smsAnswerOutcome(httpStatus, text);
}

} // namespace donations
