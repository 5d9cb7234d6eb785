// One SMS through the gateway, against a test HTTPS server on 127.0.0.1 with a certificate
// from a CA made for the test (tests/donations/sms_test_gateway.py): accepted and rejected
// answers, the key in the Authorization header and on no command line, a gateway that is
// down, and a server whose certificate comes from an unknown CA.

#include "donations/sms_gateway.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* testKey = "tajni-kljuc-7f3a9c";

// The test gateway, from its start to its end.
class TestGateway {
public:
    explicit TestGateway(bool rogue = false) {
        char pattern[] = "/tmp/sms-gateway-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        answers({{200, R"({"messages":[{"messageId":"id-1"}]})"}});
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script =
            std::string(VOMAR_SOURCE_DIR) + "/tests/donations/sms_test_gateway.py";
        std::vector<std::string> args{"python3", script, folder_.string()};
        if (rogue) {
            args.emplace_back("--rogue");
        }
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::setenv("SMS_TEST_KEY", testKey, 1);
        EXPECT_EQ(::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(out[0]);
        port_ = line;
    }
    ~TestGateway() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void answers(const std::vector<std::pair<int, std::string>>& list) {
        std::string json = "[";
        for (const auto& [status, body] : list) {
            json +=
                (json.size() > 1 ? ",[" : "[") + std::to_string(status) + "," + quoted(body) + "]";
        }
        std::ofstream(folder_ / "answers.json") << json << "]";
    }

    donations::SmsGatewaySettings settings() const {
        return {testKey, "https://127.0.0.1:" + port_ + "/sms/2/text/single", "Crveni kriz",
                "Pozivamo Vas na akciju \"Proljece\"", (folder_ / "ca.pem").string()};
    }

    std::vector<QJsonObject> requests() const {
        std::vector<QJsonObject> out;
        std::ifstream in(folder_ / "requests.jsonl");
        for (std::string line; std::getline(in, line);) {
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
        }
        return out;
    }

    const std::string& port() const { return port_; }

private:
    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        return out + "\"";
    }

    fs::path folder_;
    pid_t pid_ = -1;
    std::string port_;
};

TEST(SmsGateway, AnAcceptedMessageCarriesTheKeyInItsHeaderAndGivesItsIdentifier) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers(
        {{200,
          R"({"messages":[{"to":"385912345678","messageId":"abcdefghijklmnopqrstuvwxyz"}]})"}});
    const auto outcome = donations::sendSms(gateway.settings(), "385912345678");
    EXPECT_TRUE(outcome.accepted) << outcome.problem;
    EXPECT_EQ(outcome.messageId, "abcdefghijklmnopqrst");
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto headers = requests[0]["headers"].toObject();
    EXPECT_EQ(headers["Authorization"].toString().toStdString(), std::string("App ") + testKey);
    EXPECT_EQ(headers["Content-Type"].toString().toStdString(), "application/json");
    EXPECT_FALSE(requests[0]["keyOnCommandLine"].toBool());
    const auto body = QJsonDocument::fromJson(requests[0]["body"].toString().toUtf8()).object();
    EXPECT_EQ(body["from"].toString().toStdString(), "Crveni kriz");
    EXPECT_EQ(body["to"].toString().toStdString(), "385912345678");
    EXPECT_EQ(body["text"].toString().toStdString(), "Pozivamo Vas na akciju \"Proljece\"");
}

TEST(SmsGateway, ErrorsAndAnswersWithoutAnIdentifierAreNotSent) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    const std::vector<std::pair<int, std::string>> answers{
        {400, R"({"requestError":{"serviceException":{"messageId":"BAD_REQUEST"}}})"},
        {500, "Internal error"},
        {200, R"({"messages":[]})"},
    };
    for (const auto& answer : answers) {
        gateway.answers({answer});
        const auto outcome = donations::sendSms(gateway.settings(), "385912345678");
        EXPECT_FALSE(outcome.accepted) << answer.first << " " << answer.second;
        EXPECT_TRUE(outcome.messageId.empty());
    }
    EXPECT_EQ(gateway.requests().size(), answers.size());
}

TEST(SmsGateway, AGatewayThatIsDownSendsNothing) {
    std::string port;
    {
        TestGateway gone;
        port = gone.port();
    }
    auto settings = TestGateway().settings();
    settings.link = "https://127.0.0.1:" + port + "/sms/2/text/single";
    EXPECT_FALSE(donations::sendSms(settings, "385912345678").accepted);
}

TEST(SmsGateway, ACertificateFromAnUnknownCaIsRefused) {
    TestGateway rogue(true);
    ASSERT_FALSE(rogue.port().empty());
    const auto outcome = donations::sendSms(rogue.settings(), "385912345678");
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(rogue.requests().empty());
}

TEST(SmsGateway, AnAddressThatIsNotHttpsIsNotUsed) {
    TestGateway gateway;
    auto settings = gateway.settings();
    settings.link = "http://127.0.0.1:" + gateway.port() + "/sms/2/text/single";
    EXPECT_FALSE(donations::sendSms(settings, "385912345678").accepted);
    EXPECT_TRUE(gateway.requests().empty());
}

TEST(SmsGateway, TheIdentifierIsReadFromTheAnswer) {
    EXPECT_EQ(donations::smsMessageId(R"({"messages":[{"messageId" : "x1"}]})"), "x1");
    EXPECT_EQ(donations::smsMessageId(R"({"messageId":""})"), "");
    EXPECT_EQ(donations::smsMessageId("no id"), "");
    EXPECT_EQ(donations::smsRequestBody("A", "385", "x\"y"),
              R"({"from":"A","text":"x\"y","to":"385"})");
}

} // namespace
