// One SMS through the gateway, against a test HTTPS server on 127.0.0.1 with a certificate
// from a CA made for the test (tests/donations/sms_test_gateway.py): accepted and rejected
// answers (an error, a redirect or a refusal in the message's status is not sent, and says
// why), the key in the Authorization header and on no command line, a gateway that is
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
    gateway.answers({{200, smstest::acceptedAnswer("abcdefghijklmnopqrstuvwxyz")}});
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

TEST(SmsGateway, ErrorsRedirectsRefusalsAndAnswersWithoutAnIdentifierAreNotSentAndSayWhy) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    struct Case {
        int status;
        std::string body;
        std::string reason;
    };
    const std::vector<Case> cases{
        {400, R"({"requestError":{"serviceException":{"messageId":"BAD_REQUEST"}}})",
         "HTTP 400: {\"requestError\""},
        {500, "Internal error", "HTTP 500: Internal error"},
        {200, smstest::rejectedAnswer("id-rejected"),
         "HTTP 200, status REJECTED REJECTED_DESTINATION (Destination blocked)"},
        {302, smstest::acceptedAnswer("id-redirected"), "HTTP 302 (preusmjerenje): {"},
        {200, R"({"messages":[{"messageId":"id-without-status"}]})",
         "HTTP 200, odgovor bez statusa poruke: "},
        {200, R"({"messages":[]})", "HTTP 200, odgovor bez statusa poruke: "},
    };
    for (const Case& c : cases) {
        gateway.answers({{c.status, c.body}});
        const auto outcome = donations::sendSms(gateway.settings(), "385912345678");
        EXPECT_FALSE(outcome.accepted) << c.status << " " << c.body;
        EXPECT_TRUE(outcome.messageId.empty()) << c.body;
        EXPECT_TRUE(outcome.problem.starts_with(c.reason)) << outcome.problem;
    }
    EXPECT_EQ(gateway.requests().size(), cases.size());
}

TEST(SmsGateway, AGatewayThatIsDownSendsNothing) {
    std::string port;
    {
        TestGateway gone;
        port = gone.port();
    }
    auto settings = TestGateway().settings();
    settings.link = "https://127.0.0.1:" + port + "/sms/2/text/single";
    const auto outcome = donations::sendSms(settings, "385912345678");
    EXPECT_FALSE(outcome.accepted);
    // curl's exit code for a refused connection, and its own words.
    EXPECT_TRUE(outcome.problem.starts_with("curl 7: ")) << outcome.problem;
    EXPECT_GT(outcome.problem.size(), 9u);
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
