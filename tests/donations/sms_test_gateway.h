#pragma once

// The test SMS gateway (tests/donations/sms_test_gateway.py) from its start to its end: an
// HTTPS server on 127.0.0.1 with a certificate from a CA made for the test, answering from a
// list and recording each request.

#include "donations/sms/gateway.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace smstest {

namespace fs = std::filesystem;

inline constexpr const char* testKey = "tajni-kljuc-7f3a9c";

// The gateway's answer to a message that it took, with the identifier `id`.
inline std::string acceptedAnswer(const std::string& id) {
    return R"({"messages":[{"to":"385912345678","status":{"groupId":1,"groupName":"PENDING",)"
           R"("id":26,"name":"PENDING_ACCEPTED","description":"Message sent to next instance"},)"
           R"("messageId":")" +
           id + R"("}]})";
}

// The gateway's answer to a message that it refused, with a message identifier all the same.
inline std::string rejectedAnswer(const std::string& id) {
    return R"({"messages":[{"to":"385912345678","status":{"groupId":5,"groupName":"REJECTED",)"
           R"("id":6,"name":"REJECTED_DESTINATION","description":"Destination blocked"},)"
           R"("messageId":")" +
           id + R"("}]})";
}

// The test gateway, from its start to its end.
class TestGateway {
public:
    explicit TestGateway(bool rogue = false) {
        char pattern[] = "/tmp/sms-gateway-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        answers({{200, acceptedAnswer("id-1")}});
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

// A port of 127.0.0.1 held by a socket that does not listen: a connection to it is refused,
// and no gateway started meanwhile (by this test or another) can take it.
class RefusingPort {
public:
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ >= 0 &&
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = std::to_string(ntohs(address.sin_port));
        }
    }
    ~RefusingPort() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    const std::string& port() const { return port_; }

private:
    int socket_;
    std::string port_;
};

} // namespace smstest
