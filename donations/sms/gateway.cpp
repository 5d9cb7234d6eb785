#include "donations/sms/gateway.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/outside_programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace donations {

namespace {

namespace fs = std::filesystem;

QString utf16(std::string_view cp1250) {
    return QString::fromStdString(rt::cp1250ToUtf8(rt::clip(cp1250)));
}

// A folder of mode 0700 of this call alone, removed with everything in it at the end.
class PrivateFolder {
public:
    PrivateFolder() {
        const fs::path base = fs::temp_directory_path() / "vomar-sms-XXXXXX";
        std::string pattern = base.string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~PrivateFolder() {
        if (!path_.empty()) {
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
    const mode_t before = ::umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ::umask(before);
    out << text;
    out.close();
    return out.good() && ::chmod(path.c_str(), 0600) == 0;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The status code of the last "HTTP/..." line of the answer's headers; 0 when there is none.
int lastHttpStatus(std::string_view headers) {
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
            if (blank != std::string_view::npos && line.size() >= blank + 4) {
                const std::string_view digits = line.substr(blank + 1, 3);
                if (std::all_of(digits.begin(), digits.end(),
                                [](char c) { return c >= '0' && c <= '9'; })) {
                    status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
                }
            }
        }
        start = end + 1;
    }
    return status;
}

// The answer's text for a message, shortened and on one line, in cp1250.
std::string answerExcerpt(std::string_view answer) {
    std::string text(answer.substr(0, 160));
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return rt::utf8ToCp1250(rt::trim(text));
}

std::string upper(const QString& text) {
    return text.trimmed().toUpper().toStdString();
}

// The status of the first message of the answer: its group and name (or the status text
// itself), and its description; all empty when the answer gives none.
struct MessageStatus {
    std::string group;
    std::string name;
    std::string description;
    bool given = false;
};

MessageStatus firstMessageStatus(std::string_view answer) {
    MessageStatus status;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(answer.data(), static_cast<qsizetype>(answer.size())));
    QJsonObject message = document.object();
    if (const QJsonValue messages = message.value("messages"); messages.isArray()) {
        message = messages.toArray().first().toObject();
    }
    const QJsonValue value = message.value("status");
    if (value.isString()) {
        status.name = upper(value.toString());
        status.given = true;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        status.group = upper(object.value("groupName").toString());
        status.name = upper(object.value("name").toString());
        status.description = object.value("description").toString().toStdString();
        status.given = true;
    }
    return status;
}

bool saysTaken(const MessageStatus& status) {
    const auto taken = [](const std::string& word) {
        return word == "PENDING" || word == "DELIVERED" || word == "ACCEPTED" ||
               word.ends_with("_ACCEPTED");
    };
    return taken(status.group) || (status.group.empty() && taken(status.name));
}

} // namespace

std::string smsRequestBody(std::string_view sender, std::string_view mobile,
                           std::string_view text) {
    QJsonObject body;
    body.insert("from", utf16(sender));
    body.insert("to", utf16(mobile));
    body.insert("text", utf16(text));
    return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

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
    return std::string(rest.substr(0, std::min<std::size_t>(end, 20)));
}

SmsOutcome smsAnswerOutcome(int httpStatus, std::string_view answer) {
    SmsOutcome outcome;
    const std::string code = "HTTP " + std::to_string(httpStatus);
    if (httpStatus < 200 || httpStatus > 299) {
        outcome.problem =
            httpStatus >= 300 && httpStatus <= 399
                ? code + rt::utf8ToCp1250(" (preusmjerenje): ") + answerExcerpt(answer)
                : code + ": " + answerExcerpt(answer);
        return outcome;
    }
    const MessageStatus status = firstMessageStatus(answer);
    if (!status.given) {
        outcome.problem =
            code + rt::utf8ToCp1250(", odgovor bez statusa poruke: ") + answerExcerpt(answer);
        return outcome;
    }
    if (!saysTaken(status)) {
        std::string said = status.group.empty() ? status.name : status.group;
        if (!status.name.empty() && status.name != said) {
            said += " " + status.name;
        }
        if (!status.description.empty()) {
            said += " (" + status.description + ")";
        }
        outcome.problem = code + ", status " + rt::utf8ToCp1250(said);
        return outcome;
    }
    outcome.messageId = smsMessageId(answer);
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
    PrivateFolder folder;
    if (!folder.made()) {
        outcome.problem = "no private folder for the call";
        return outcome;
    }
    const fs::path header = folder.file("authorization");
    const fs::path answer = folder.file("odgovor.txt");
    const fs::path answerHeaders = folder.file("zaglavlje.txt");
    const fs::path curlErrors = folder.file("greske.txt");
    if (!writePrivate(header, "Authorization: App " + std::string(rt::clip(settings.key)) + "\n")) {
        outcome.problem = "the key cannot be handed to curl";
        return outcome;
    }
    shell::ProgramCall call;
    call.arguments = {"curl",         "--silent",
                      "--show-error", "--fail-with-body",
                      "--proto",      "=https",
                      "--max-time",   "60",
                      "-H",           "@-",
                      "-H",           "Content-Type: application/json",
                      "-H",           "Accept: application/json"};
    if (const std::string ca(rt::clip(settings.caFile)); !ca.empty()) {
        call.arguments.insert(call.arguments.end(), {"--cacert", ca});
    }
    call.arguments.insert(call.arguments.end(),
                          {"--data-binary", smsRequestBody(settings.sender, mobile, settings.text),
                           "--stderr", curlErrors.string(), "-D", answerHeaders.string(), "-o",
                           answer.string(), std::string(rt::clip(settings.link))});
    call.input = header.string();
    const int exitCode = shell::runAndWait(call);
    const std::string text = readAll(answer);
    const int httpStatus = lastHttpStatus(readAll(answerHeaders));
    // With --fail-with-body curl ends with 22 on an error status and still keeps the answer.
    if (httpStatus == 0 || (exitCode != 0 && exitCode != 22)) {
        const std::string said = answerExcerpt(readAll(curlErrors));
        outcome.problem =
            "curl " + std::to_string(exitCode) + (said.empty() ? std::string() : ": " + said);
        return outcome;
    }
    return smsAnswerOutcome(httpStatus, text);
}

} // namespace donations
