#include "donations/sms/gateway.h"

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "services/outside_programs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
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

SmsOutcome sendSms(const SmsGatewaySettings& settings, std::string_view mobile) {
    SmsOutcome outcome;
    PrivateFolder folder;
    if (!folder.made()) {
        outcome.problem = "no private folder for the call";
        return outcome;
    }
    const fs::path header = folder.file("authorization");
    const fs::path answer = folder.file("odgovor.txt");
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
                           "-o", answer.string(), std::string(rt::clip(settings.link))});
    call.input = header.string();
    const int exitCode = shell::runAndWait(call);
    const std::string text = readAll(answer);
    outcome.messageId = exitCode == 0 ? smsMessageId(text) : std::string();
    outcome.accepted = !outcome.messageId.empty();
    if (!outcome.accepted) {
        outcome.problem = "curl " + std::to_string(exitCode) + ": " + text.substr(0, 200);
    }
    return outcome;
}

} // namespace donations
