// One SMS through the gateway, against a test HTTPS server on 127.0.0.1 with a certificate
// from a CA made for the test (tests/donations/sms_test_gateway.py): a table of answers (a
// success with an identifier is sent unless its status names a refusal; an error, a redirect,
// a refusal or no identifier is not sent, and says why), the key in the Authorization header
// and on no command line, a gateway that is down, a server whose certificate comes from an
// unknown CA, and curl's failures told in Croatian.

#include "donations/sms/curl_failure.h"
#include "donations/sms/gateway.h"
#include "runtime/core/cp1250.h"
#include "tests/donations/sms_test_gateway.h"

#include <gtest/gtest.h>

namespace {

using smstest::TestGateway;
using smstest::testKey;

TEST(SmsGateway, AnAcceptedMessageCarriesTheKeyInItsHeaderAndGivesItsIdentifier) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers({{200, smstest::acceptedAnswer("abcdefghijklmnopqrstuvwxyz0123")}});
    const auto outcome = donations::sendSms(gateway.settings(), "385912345678");
    EXPECT_TRUE(outcome.accepted) << outcome.problem;
    EXPECT_EQ(outcome.messageId, "abcdefghijklmnopqrstuvwxyz0123");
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

// An answer of the gateway in the form it gives for one message: the identifier, and the
// status as an object of group and name, as a plain word, or left out.
std::string answerWith(const std::string& id, const std::string& status) {
    std::string message = R"({"to":"385912345678")";
    if (!status.empty()) {
        message += R"(,"status":)" + status;
    }
    if (!id.empty()) {
        message += R"(,"messageId":)" + id;
    }
    return R"({"messages":[)" + message + "}]}";
}

std::string group(const std::string& group, const std::string& name) {
    return R"({"groupName":")" + group + R"(","name":")" + name + R"("})";
}

// A success status with a message identifier is a message sent, whatever its status word, unless
// the word names a refusal; an error, a redirect, a refusal or an answer without an identifier
// is not sent and says why.
TEST(SmsGateway, EveryAnswerIsCountedAsSentByItsStatusCodeIdentifierAndStatusWord) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    struct Case {
        int status;
        std::string body;
        std::string messageId; // empty: not sent
        std::string reason;    // how the reason of an unsent message begins
    };
    const std::vector<Case> cases{
        {200, smstest::acceptedAnswer("id-pending"), "id-pending", ""},
        {200, answerWith(R"("id-queued")", group("QUEUED", "QUEUED")), "id-queued", ""},
        {200, answerWith(R"("id-sent")", R"("SENT")"), "id-sent", ""},
        {201, answerWith(R"("id-delivered")", group("DELIVERED", "DELIVERED_TO_HANDSET")),
         "id-delivered", ""},
        {200, answerWith(R"("id-no-status")", ""), "id-no-status", ""},
        {202, answerWith("987654321", ""), "987654321", ""},
        {200, R"({"messageId":"id-top","status":"ACCEPTED"})", "id-top", ""},
        {200, smstest::rejectedAnswer("id-rejected"), "",
         "HTTP 200, status REJECTED REJECTED_DESTINATION (Destination blocked)"},
        {200,
         answerWith(R"("id-undeliverable")", group("UNDELIVERABLE", "UNDELIVERABLE_NOT_DELIVERED")),
         "", "HTTP 200, status UNDELIVERABLE UNDELIVERABLE_NOT_DELIVERED"},
        {200, answerWith(R"("id-expired")", group("EXPIRED", "EXPIRED_EXPIRED")), "",
         "HTTP 200, status EXPIRED EXPIRED_EXPIRED"},
        {200, answerWith(R"("id-failed")", R"("failed")"), "", "HTTP 200, status FAILED"},
        {200, answerWith("", group("PENDING", "PENDING_ACCEPTED")), "",
         "HTTP 200, odgovor bez oznake poruke: "},
        {200, answerWith(R"("")", R"("SENT")"), "", "HTTP 200, odgovor bez oznake poruke: "},
        {200, R"({"messages":[]})", "", "HTTP 200, odgovor bez oznake poruke: "},
        // An answer that is no JSON: its identifier is searched for in the text, and a refusal
        // word anywhere in it is a refusal.
        {200, R"(ok "messageId":"id-in-text" status PENDING)", "id-in-text", ""},
        {200, R"(ok "messageId":"id-in-text" status REJECTED)", "", "HTTP 200, status REJECTED"},
        {400, R"({"requestError":{"serviceException":{"messageId":"BAD_REQUEST"}}})", "",
         "HTTP 400: {\"requestError\""},
        {500, "Internal error", "", "HTTP 500: Internal error"},
        {302, smstest::acceptedAnswer("id-redirected"), "", "HTTP 302 (preusmjerenje): {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        gateway.answers({{c.status, c.body}});
        const auto outcome = donations::sendSms(gateway.settings(), "385912345678");
        EXPECT_EQ(outcome.accepted, !c.messageId.empty()) << outcome.problem;
        EXPECT_EQ(outcome.messageId, c.messageId);
        if (c.messageId.empty()) {
            EXPECT_TRUE(outcome.problem.starts_with(c.reason)) << outcome.problem;
        } else {
            EXPECT_EQ(outcome.problem, "");
        }
    }
    EXPECT_EQ(gateway.requests().size(), cases.size());
}

// curl's common failures are told once, in Croatian, with their exit code; another failure in
// curl's own words, without the name and code that curl puts before them.
TEST(SmsGateway, CurlFailuresAreToldInCroatianWithTheirCode) {
    const std::vector<std::pair<int, std::string>> cases{
        {6, "curl 6: ne može se pronaći poslužitelj servisa"},
        {7, "curl 7: nema veze s poslužiteljem servisa"},
        {28, "curl 28: poslužitelj servisa nije odgovorio na vrijeme"},
        {35, "curl 35: sigurna (TLS) veza s poslužiteljem nije uspostavljena"},
        {60, "curl 60: certifikat poslužitelja nije valjan ili mu se ne vjeruje"},
        {77, "curl 77: datoteka s certifikatima izdavatelja (CA) ne može se pročitati"},
        {127, "curl 127: program curl ne može se pokrenuti"},
    };
    for (const auto& [code, meaning] : cases) {
        const std::string said =
            "curl: (" + std::to_string(code) + ") Failed to connect to 127.0.0.1 port 1";
        const std::string text = donations::curlFailureText(code, said);
        EXPECT_TRUE(text.starts_with(rt::utf8ToCp1250(meaning))) << text;
        EXPECT_EQ(text.find("curl:"), std::string::npos) << text;
        EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    }
    const std::vector<std::pair<std::string, std::string>> others{
        {"curl: (42) Aborted by callback", "curl 42: Aborted by callback"},
        {"Aborted by callback", "curl 42: Aborted by callback"},
        {"", "curl 42: slanje nije uspjelo"},
        {"curl: (42) ", "curl 42: slanje nije uspjelo"},
    };
    for (const auto& [said, text] : others) {
        EXPECT_EQ(donations::curlFailureText(42, said), text) << said;
    }
}

TEST(SmsGateway, AGatewayThatIsDownSendsNothing) {
    const smstest::RefusingPort down;
    ASSERT_FALSE(down.port().empty());
    auto settings = TestGateway().settings();
    settings.link = "https://127.0.0.1:" + down.port() + "/sms/2/text/single";
    const auto outcome = donations::sendSms(settings, "385912345678");
    EXPECT_FALSE(outcome.accepted);
    // curl's exit code for a refused connection and what it means, said once.
    EXPECT_EQ(outcome.problem,
              rt::utf8ToCp1250("curl 7: nema veze s poslužiteljem servisa (ne odgovara ili je "
                               "veza blokirana)"));
}

TEST(SmsGateway, ACertificateFromAnUnknownCaIsRefused) {
    TestGateway rogue(true);
    ASSERT_FALSE(rogue.port().empty());
    const auto outcome = donations::sendSms(rogue.settings(), "385912345678");
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(outcome.problem.starts_with(
        rt::utf8ToCp1250("curl 60: certifikat poslužitelja nije valjan")))
        << outcome.problem;
    EXPECT_TRUE(rogue.requests().empty());
}

TEST(SmsGateway, AnAddressThatIsNotHttpsIsNotUsed) {
    TestGateway gateway;
    auto settings = gateway.settings();
    settings.link = "http://127.0.0.1:" + gateway.port() + "/sms/2/text/single";
    const auto outcome = donations::sendSms(settings, "385912345678");
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(outcome.problem.starts_with("curl 1: adresa servisa ne po")) << outcome.problem;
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
