// One SMS through the gateway, against a test HTTPS server on 127.0.0.1 with a certificate
// from a CA made for the test (tests/donations/sms_test_gateway.py): accepted and rejected
// answers, the key in the Authorization header and on no command line, a gateway that is
// down, and a server whose certificate comes from an unknown CA.

#include "donations/sms/gateway.h"
#include "tests/donations/sms_test_gateway.h"

#include <gtest/gtest.h>

namespace {

using smstest::TestGateway;
using smstest::testKey;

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
