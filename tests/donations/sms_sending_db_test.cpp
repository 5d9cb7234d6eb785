// The send of a drive's SMS invitations against the test gateway and a database of its own:
// one rejected and one accepted message, the rows and the report; a second send repeats no
// accepted row; a gateway that is down leaves every row unsent; the send list and its range;
// the settings file readable by its owner only; a message whose row's write lost its reply is
// told as not known whether marked.

#include "donations/sms/sending.h"
#include "runtime/core/date.h"
#include "runtime/core/user_turn.h"
#include "tests/donations/sms_test_gateway.h"
#include "tests/services/database_fixture.h"
#include "tests/support/relayed_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace services_test;
using smstest::TestGateway;

class SmsSendingTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        openAsAWindow(POZIV_AKCIJA);
        sql("insert into poziv_akcija (rbr, sifra, prezime, ime, id_akcije, mobitel, ispravno, "
            "poslano) values (1, 11, 'Horvat', 'Ana', 5, '385911111111', 'DA', 'NE'), "
            "(2, 12, 'Kovač', 'Ivan', 5, '385922222222', 'DA', 'NE'), "
            "(3, 13, 'Babić', 'Marko', 5, '', 'NE', 'NE'), "
            "(4, 14, 'Anić', 'Iva', 5, '385933333333', 'DA', 'DA'), "
            "(1, 11, 'Horvat', 'Ana', 6, '385911111111', 'DA', 'NE')");
    }

    void TearDown() override {
        --POZIV_AKCIJA.used();
        DatabaseTest::TearDown();
    }

    std::vector<std::vector<std::string>> drive5() {
        return rows("select sifra, poslano, datumslanja, messageid, tekst_sms from poziv_akcija "
                    "where id_akcije=5 order by sifra",
                    5);
    }
};

TEST_F(SmsSendingTest, TheSendListHoldsValidUnsentRowsBySurnameWithinTheRange) {
    auto list = donations::smsSendList(5, std::nullopt);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Horvat Ana");
    EXPECT_EQ(list[0].mobile, "385911111111");
    EXPECT_EQ(list[1].donor, 12u);
    list = donations::smsSendList(5, std::pair<std::int64_t, std::int64_t>{2, 4});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].donor, 12u);
}

TEST_F(SmsSendingTest, ARejectedAndAnAcceptedMessageAreRecordedInTheirRows) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers({{400, R"({"requestError":{}})"},
                     {200, smstest::acceptedAnswer("4e2f-msg-id-000000001234")}});
    auto settings = gateway.settings();
    settings.text = "Poziv na akciju";
    const auto totals =
        donations::sendInvitations(5, donations::smsSendList(5, std::nullopt), settings);
    EXPECT_EQ(donations::smsSendReport(totals),
              "SMS-ovi poslani!|Poslanih: 1.|Neposlanih: 1.||Nisu poslani:|Horvat Ana: HTTP 400: "
              "{\"requestError\":{}}");
    const std::string today = std::to_string(rt::today());
    EXPECT_EQ(drive5(), (std::vector<std::vector<std::string>>{
                            {"11", "NE", "0", "HTTP 400: {\"requestError\":{}}", "Poziv na akciju"},
                            {"12", "DA", today, "4e2f-msg-id-000000001234", "Poziv na akciju"},
                            {"13", "NE", "0", "", ""},
                            {"14", "DA", "0", "", ""}}));
    // The same list again: the accepted row is not sent again.
    const auto again = donations::sendInvitations(
        5, {{11, "Horvat Ana", "385911111111"}, {12, "Kovač Ivan", "385922222222"}}, settings);
    EXPECT_EQ(again.sent, 1);
    EXPECT_EQ(again.unsent, 0);
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) {
        EXPECT_FALSE(r["body"].toString().contains("385922222222") && &r != &requests[1]);
    }
}

TEST_F(SmsSendingTest, ARefusalInAnOkAnswerOrARedirectIsNotSentAndTheReportSaysWhy) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers(
        {{200, smstest::rejectedAnswer("id-1")}, {302, smstest::acceptedAnswer("id-2")}});
    const auto list = donations::smsSendList(5, std::nullopt);
    ASSERT_EQ(list.size(), 2u);
    const auto totals = donations::sendInvitations(5, list, gateway.settings());
    EXPECT_EQ(totals.sent, 0);
    EXPECT_EQ(totals.unsent, 2);
    EXPECT_EQ(donations::smsSendReport(totals),
              "SMS-ovi nisu poslani!|Neposlanih: 2.||Nisu poslani:"
              "|Horvat Ana: HTTP 200, status REJECTED REJECTED_DESTINATION (Destination blocked)"
              "|" +
                  list[1].name +
                  ": HTTP 302 (preusmjerenje): " + smstest::acceptedAnswer("id-2").substr(0, 160));
    const auto kept = rows("select sifra, poslano, messageid from poziv_akcija where id_akcije=5 "
                           "and sifra in (11, 12) order by sifra",
                           3);
    EXPECT_EQ(kept, (std::vector<std::vector<std::string>>{
                        {"11", "NE", "HTTP 200, status REJECTED REJECTED_DESTINATION (De"},
                        {"12", "NE", "HTTP 302 (preusmjerenje): {\"messages\":[{\"to\":\"3859"}}));
}

// A gateway that answers with another status word, or none, has the message: its row is
// marked sent, and the next send does not send it again.
TEST_F(SmsSendingTest, AMessageTheGatewayQueuedOrSentIsMarkedSentAndNotSentAgain) {
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers(
        {{200, R"({"messages":[{"to":"385911111111","status":{"groupName":"QUEUED","name":)"
               R"("QUEUED"},"messageId":"id-queued"}]})"},
         {201, R"({"messages":[{"to":"385922222222","messageId":"id-no-status"}]})"}});
    const auto totals =
        donations::sendInvitations(5, donations::smsSendList(5, std::nullopt), gateway.settings());
    EXPECT_EQ(donations::smsSendReport(totals), "SMS-ovi poslani!|Poslanih: 2.|Neposlanih: 0.");
    const auto sent = rows("select sifra, poslano, messageid from poziv_akcija where "
                           "id_akcije=5 and sifra in (11, 12) order by sifra",
                           3);
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{"11", "DA", "id-queued"},
                                                           {"12", "DA", "id-no-status"}}));
    // "Šalji SMS" once more: nothing is left to send, and nothing is said to be sent.
    const auto list = donations::smsSendList(5, std::nullopt);
    EXPECT_TRUE(list.empty());
    const auto again = donations::sendInvitations(5, list, gateway.settings());
    EXPECT_EQ(donations::smsSendReport(again), "SMS-ovi nisu poslani!|Neposlanih: 0.");
    EXPECT_EQ(gateway.requests().size(), 2u);
}

TEST_F(SmsSendingTest, ManyRefusalsShowTheFirstFiveAndHowManyMore) {
    donations::SmsSendTotals totals;
    totals.unsent = 7;
    for (int i = 1; i <= 7; ++i) {
        totals.refused.push_back({"Davatelj " + std::to_string(i), "HTTP 500: x"});
    }
    const std::string report = donations::smsSendReport(totals);
    EXPECT_NE(report.find("|Davatelj 5: HTTP 500: x|"), std::string::npos) << report;
    EXPECT_EQ(report.find("Davatelj 6"), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("|\x85 i jo\x9A 2")) << report;
}

TEST_F(SmsSendingTest, AnAcceptedMessageWhoseRowCannotBeWrittenStopsTheSendAndIsNamed) {
    // The server refuses to mark Horvat Ana's row sent.
    sql("create trigger poziv_akcija_zakljucano before update on poziv_akcija for each row "
        "begin if new.sifra = 11 and new.poslano = 'DA' then signal sqlstate '45000' set "
        "message_text = 'red zakljucan'; end if; end");
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers({{200, smstest::acceptedAnswer("id-1")}});
    const auto totals =
        donations::sendInvitations(5, donations::smsSendList(5, std::nullopt), gateway.settings());
    sql("drop trigger poziv_akcija_zakljucano");
    EXPECT_EQ(gateway.requests().size(), 1u); // Kovač Ivan was not sent to
    ASSERT_TRUE(totals.unrecorded.has_value());
    EXPECT_EQ(totals.unrecorded->name, "Horvat Ana");
    const std::string report = donations::smsSendReport(totals);
    EXPECT_NE(report.find("Slanje je zaustavljeno: poruka za Horvat Ana je poslana, ali nije "
                          "upisana u listu ("),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("red zakljucan"), std::string::npos) << report;
    EXPECT_EQ(value("select count(*) from poziv_akcija where id_akcije=5 and poslano='DA'"), "1");
}

// The gateway takes Horvat Ana's message; the reply to the write that marks her row sent is
// lost and the server stays out of reach, so that the program cannot ask what became of it.
// The send stops there and the report says that it is not known whether the row was marked,
// never that it was not. The server did mark it, once; once the server is back the next send
// finds her row marked and sends to Kovač Ivan alone: no message goes out twice.
TEST_F(SmsSendingTest, AMessageWhoseMarkLostItsReplyIsToldNotKnownAndNotSentAgain) {
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    const auto throughTheRelay = [](const std::string& owner) {
        --POZIV_AKCIJA.used();
        rt::data::TableBase::closeAllOnThisThread();
        K_ODBC = owner;
        OTVORITABELE();
        openAsAWindow(POZIV_AKCIJA);
    };
    throughTheRelay(relayed.owner(db->name()));
    TestGateway gateway;
    ASSERT_FALSE(gateway.port().empty());
    gateway.answers({{200, smstest::acceptedAnswer("id-reply-lost")},
                     {200, smstest::acceptedAnswer("id-second-send")}});
    const auto list = donations::smsSendList(5, std::nullopt);
    ASSERT_EQ(list.size(), 2u);
    relayed.relay().dropReplyToAndCut("id-reply-lost");
    const auto totals = donations::sendInvitations(5, list, gateway.settings());
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_EQ(gateway.requests().size(), 1u); // Kovač Ivan was not sent to
    ASSERT_TRUE(totals.unrecorded.has_value());
    EXPECT_TRUE(totals.unrecordedMayBeMarked);
    const std::string report = donations::smsSendReport(totals);
    EXPECT_EQ(report.rfind("SMS-ovi poslani!|Poslanih: 1.|Neposlanih: 0.||Slanje je zaustavljeno: "
                           "poruka za Horvat Ana je poslana, ali nije poznato je li upisana u "
                           "listu (",
                           0),
              0u)
        << report;
    EXPECT_EQ(report.find("nije upisana"), std::string::npos) << report;
    EXPECT_NE(report.find("(08007)). Provjerite taj red prije ponovnog slanja."), std::string::npos)
        << report;

    relayed.relay().restore();
    rt::endUserTurn(); // the next send is the person's next action
    const auto next = donations::smsSendList(5, std::nullopt);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].donor, 12u);
    const auto again = donations::sendInvitations(5, next, gateway.settings());
    EXPECT_EQ(donations::smsSendReport(again), "SMS-ovi poslani!|Poslanih: 1.|Neposlanih: 0.");
    throughTheRelay(db->owner());
    EXPECT_EQ(gateway.requests().size(), 2u);
    EXPECT_EQ(rows("select sifra, poslano, messageid from poziv_akcija where id_akcije=5 order "
                   "by sifra",
                   3),
              (std::vector<std::vector<std::string>>{{"11", "DA", "id-reply-lost"},
                                                     {"12", "DA", "id-second-send"},
                                                     {"13", "NE", ""},
                                                     {"14", "DA", ""}}));
}

TEST_F(SmsSendingTest, AGatewayThatIsDownLeavesEveryRowUnsent) {
    const smstest::RefusingPort down;
    ASSERT_FALSE(down.port().empty());
    TestGateway certificates;
    auto settings = certificates.settings();
    settings.link = "https://127.0.0.1:" + down.port() + "/sms";
    const auto totals =
        donations::sendInvitations(5, donations::smsSendList(5, std::nullopt), settings);
    EXPECT_EQ(totals.sent, 0);
    EXPECT_EQ(totals.unsent, 2);
    EXPECT_EQ(value("select count(*) from poziv_akcija where id_akcije=5 and poslano='DA'"), "1");
}

TEST_F(SmsSendingTest, TheSettingsFileIsReadableByItsOwnerOnly) {
    char pattern[] = "/tmp/sms-settings-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string path = folder + "/sms_postavke.ini";
    EXPECT_EQ(donations::readSmsSettings(path).key, "");
    ASSERT_TRUE(
        donations::saveSmsSettings(path, {"kljuc", "https://gw/sms", "Crveni kriz", "Poziv", ""}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto read = donations::readSmsSettings(path);
    EXPECT_EQ(read.key, "kljuc");
    EXPECT_EQ(read.link, "https://gw/sms");
    EXPECT_EQ(read.sender, "Crveni kriz");
    EXPECT_EQ(read.text, "Poziv");
    std::filesystem::remove_all(folder);
}

} // namespace
