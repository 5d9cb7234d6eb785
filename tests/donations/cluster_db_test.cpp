// The register on the tests' three-node Galera cluster (scripts/galera), through the program's
// own save and posting routines, each station a procedure thread with connections of its own:
// two stations on two nodes saving at a barrier, where the cluster refuses one of two commits
// that took the same number and the save runs again whole; the import on node 1 beside a station
// saving on node 2; and a station whose data source names the three nodes as a host list while
// its node is killed in the middle of a save; and the history of a save kept on every node.
// Every outcome is checked row by row against what
// the stations were told. Skipped when no cluster runs.

#include "donations/donation_save.h"
#include "donations/import/posting.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/runtime_lock.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/odbc/connection_timeouts.h"
#include "runtime/data/odbc/server_hosts.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/transaction.h"
#include "services/datamodel/datamodel_files.h"
#include "services/history/history_schema.h"
#include "services/history/history_session.h"
#include "services/layouts/check_open.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/galera_cluster.h"
#include "tests/support/lock_waits.h"
#include "tests/support/new_donation.h"
#include "tests/support/tcp_proxy.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <latch>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace import_test;
using donations::DonationRequest;
using donations::DonationSaveResult;
using Kind = DonationSaveResult::Kind;
using testsupport::GaleraCluster;

constexpr std::int32_t driveDate = 81517;
// What a save cut by the loss of its server says.
constexpr std::string_view lostServerWords = "Veza s poslužiteljem baze podataka je prekinuta";

std::string texts(const std::vector<ShownBox>& boxes) {
    std::string out;
    for (const auto& box : boxes) {
        out += rt::cp1250ToUtf8(box.text) + "\n";
    }
    return out;
}

void openForDonations() {
    for (rt::data::TableBase* table : std::initializer_list<rt::data::TableBase*>{
             &DAVATELJI, &EVIDENCIJA, &EVIDENCIJAPRIZNANJA, &KATPRIZNANJA, &QXSELECT}) {
        CHECKOPEN(*table, 1);
    }
}

// Each failed save's donor and what it was told, one a line.
std::string failuresOf(const std::map<std::int32_t, std::string>& failed) {
    std::string out;
    for (const auto& [donor, told] : failed) {
        out += std::to_string(donor) + ": " + told + "\n";
    }
    return out;
}

// The calling thread's last error with its reason (a server's or driver's words, code).
std::string failureText() {
    return rt::errorText() + ": " + rt::cp1250ToUtf8(rt::fileError()) + " (" + rt::fileErrorCode() +
           ")";
}

// A new donation of `donor` at `drive` saved as the donation form saves it.
DonationSaveResult saveNewDonation(std::int32_t donor, std::int32_t drive) {
    EXPECT_TRUE(fillNewDonation(
        {.donor = donor, .drive = drive, .day = driveDate, .site = 3, .siteName = ""}))
        << failureText();
    const std::uint16_t proposed = EVIDENCIJA->BRDAVANJA;
    return donations::saveDonation(DonationRequest::Insert, EvidencijaRecord{}, proposed);
}

// The first cell of a one-row question on this thread's tables, or the error in "<...>".
std::string askOnThisThread(const std::string& question) {
    if (!QXSELECT.sql(question) || !QXSELECT.next()) {
        return "<" + failureText() + ">";
    }
    return std::string(rt::trim(QXSELECT->P1.view()));
}

// The node this thread's tables reach ("node1" ...).
std::string nodeOfThisThread() {
    return askOnThisThread("select @@wsrep_node_name");
}

// The node and the session of this thread's tables ("node2 17").
std::string sessionOfThisThread() {
    return askOnThisThread("select concat(@@wsrep_node_name, ' ', connection_id())");
}

class ClusterTest : public ImportDatabaseTest {
protected:
    // The node on which the test makes and checks its database.
    virtual int adminNode() const { return 1; }

    void SetUp() override {
        const std::string why = cluster.unavailable();
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        cluster.useDataSources(adminNode());
        ImportDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The checks read what every node has committed before they ask.
        sql("SET SESSION wsrep_sync_wait = 1");
        sql("insert into davatelji (id, prezime, ime, spol) select 100 + seq, "
            "concat('P', 100 + seq), 'Ana', 'Z' from seq_1_to_200");
        sql("insert into katpriznanja (id, opis, spol, min) values (1, 'jedan', 'Z', 1), "
            "(2, 'pet', 'Z', 5), (3, 'deset', 'Z', 10)");
    }

    // Binds this thread's tables to `dataSource`. The table owners are the program's globals,
    // read when a table opens: the stations take turns at this (see `onTheirNodes`).
    void bindTo(const std::string& dataSource) {
        K_ODBC = cluster.owner(dataSource, db->name());
        OTVORITABELE();
    }

    // Until every node has applied what the test wrote on its own node: a node applies the
    // cluster's transactions after they were ordered, and a station's first read there could
    // come before. A read with the cluster's causality wait answers only after that.
    void nodesCaughtUp() {
        for (int node = 1; node <= 3; ++node) {
            EXPECT_NE(cluster.ask(node, "SET SESSION wsrep_sync_wait = 1; SELECT COUNT(*) FROM " +
                                            db->name() + ".davatelji"),
                      "")
                << "node " << node;
        }
    }

    // Two stations at once, station s on node s + 1, meeting at the barrier before their work.
    std::vector<ShownBox> onTheirNodes(const std::function<void(int station)>& work) {
        nodesCaughtUp();
        const auto boxes = runner.run([this, &work] {
            std::barrier<> together(2);
            std::latch firstBound(1);
            std::latch ended(2);
            for (int s = 0; s < 2; ++s) {
                rt::startThread(
                    [this, &work, &together, &firstBound, &ended, s] {
                        if (s == 1) {
                            const rt::IdleWait waiting;
                            firstBound.wait();
                        }
                        bindTo(GaleraCluster::dataSource(s + 1));
                        openForDonations();
                        if (s == 0) {
                            firstBound.count_down();
                        }
                        {
                            const rt::IdleWait waiting;
                            together.arrive_and_wait();
                        }
                        work(s);
                        rt::data::TableBase::closeAllOnThisThread();
                        ended.count_down();
                    },
                    0);
            }
            const rt::IdleWait waiting;
            ended.wait();
        });
        // The test's own reads go to its node again.
        K_ODBC = db->owner();
        OTVORITABELE();
        return boxes;
    }

    // One cell of a query on the test's administrator connection ("<no row>" when none).
    std::string cell(const std::string& query) {
        const auto found = db->rows(query);
        return found.empty() || found.front().empty() ? std::string("<no row>")
                                                      : found.front().front();
    }
    std::string table(const std::string& name) const { return "`" + db->name() + "`." + name; }

    // The donors of the donations stored under `number`, as "101,102".
    std::string storedDonorsOf(std::int32_t number) {
        return cell("SELECT IFNULL(GROUP_CONCAT(id_davatelja), '') FROM " + table("evidencija") +
                    " WHERE id = " + std::to_string(number));
    }

    // Commits the cluster refused on nodes 1 and 2 (certification) and local transactions that
    // a replicated one ended: each is a 1213 that some save met.
    long refusedCommits() const {
        long sum = 0;
        for (int node = 1; node <= 2; ++node) {
            sum += cluster.status(node, "WSREP_LOCAL_CERT_FAILURES") +
                   cluster.status(node, "WSREP_LOCAL_BF_ABORTS");
        }
        return sum;
    }

    // Every donation the stations were told saved is stored once, under its number, for its
    // donor and nothing else is stored; every donor's count is his rows.
    void expectStoredExactlyAsTold(const std::map<std::int32_t, std::int32_t>& savedNumberToDonor,
                                   std::int32_t drive) {
        for (const auto& [number, donor] : savedNumberToDonor) {
            EXPECT_EQ(cell("SELECT COUNT(*) FROM " + table("evidencija") + " WHERE id = " +
                           std::to_string(number) + " AND id_davatelja = " + std::to_string(donor) +
                           " AND id_akcije = " + std::to_string(drive)),
                      "1")
                << "donation " << number << " of donor " << donor;
        }
        EXPECT_EQ(cell("SELECT COUNT(*) FROM " + table("evidencija") +
                       " WHERE id_davatelja BETWEEN 101 AND 1000"),
                  std::to_string(savedNumberToDonor.size()));
        EXPECT_EQ(cell("SELECT COUNT(*) FROM " + table("davatelji") +
                       " d WHERE id BETWEEN 101 AND 1000 AND brojdavanja + brojdarivanjado <> "
                       "(SELECT COUNT(*) FROM " +
                       table("evidencija") + " e WHERE e.id_davatelja = d.id)"),
                  "0");
    }

    GaleraCluster cluster{VOMAR_SOURCE_DIR};
};

// Each round both stations save a new donation of a donor of their own at the same moment, one
// on node 1 and one on node 2: both take the next free number, the cluster lets one commit
// through and refuses the other (1213), which is run again whole and saved under the next
// number, without a message. A save is told failed only when the cluster refused it at every
// attempt, and then nothing of it is stored.
TEST_F(ClusterTest, TwoStationsOnTwoNodesSaveEveryDonationOnceWhenTheClusterRefusesACommit) {
    constexpr int rounds = 40;
    const long refusedBefore = refusedCommits();
    std::map<std::int32_t, std::int32_t> saved;
    for (int round = 0; round < rounds; ++round) {
        std::array<DonationSaveResult, 2> results{};
        const auto boxes = onTheirNodes([&](int s) {
            results[static_cast<std::size_t>(s)] = saveNewDonation(101 + 2 * round + s, 1);
        });
        ASSERT_TRUE(boxes.empty()) << "round " << round << ": " << texts(boxes);
        for (int s = 0; s < 2; ++s) {
            const auto& result = results[static_cast<std::size_t>(s)];
            if (result.kind != Kind::Saved) {
                // Told failed: only when refused at every attempt, and then nothing of it is
                // stored (checked below).
                const std::string why = rt::cp1250ToUtf8(result.error);
                EXPECT_NE(why.find("(1213)"), std::string::npos)
                    << "round " << round << " station " << s << ": " << why;
                continue;
            }
            EXPECT_TRUE(saved.emplace(result.number, 101 + 2 * round + s).second)
                << "number " << result.number << " told twice, stored for donors "
                << storedDonorsOf(result.number) << "; the other station was told "
                << results[static_cast<std::size_t>(1 - s)].number;
        }
    }
    expectStoredExactlyAsTold(saved, 1);
    // The stations met: the cluster refused commits, which the saves ran again.
    EXPECT_GT(refusedCommits(), refusedBefore);
}

// The import posts 400 rows on node 1 while a station saves donations on node 2: each row the
// import counts as posted is stored once and raised its donor's count by one; each row it
// reports failed is neither stored nor counted.
TEST_F(ClusterTest, AnImportBesideAStationOnAnotherNodeTellsTheTruthRowByRow) {
    constexpr int listed = 400;
    constexpr int stationSaves = 100;
    sql("insert into davatelji (id, prezime, ime, spol, brojdavanja) select 1000 + seq, "
        "concat('S', 1000 + seq), 'Ana', 'Z', 5 from seq_1_to_" +
        std::to_string(listed));
    sql("insert into akcije (id, opis, datum, opis_davalista) values (2, 'Druga', 81518, "
        "'Dom zdravlja')");
    donations::PostingOutcome outcome;
    std::map<std::int32_t, std::int32_t> saved;
    std::map<std::int32_t, std::string> stationFailures;
    std::uint64_t stationMadeAnew = 0;
    std::size_t stationOldHandles = 0;
    const auto boxes = onTheirNodes([&](int s) {
        if (s == 0) {
            openForImport();
            for (int d = 1001; d <= 1000 + listed; ++d) {
                stage(d, driveDate, 0, {}, 2, "S" + std::to_string(d));
            }
            outcome = donations::postStagedRows({});
            return;
        }
        for (int d = 101; d <= 100 + stationSaves; ++d) {
            const auto result = saveNewDonation(d, 2);
            if (result.kind == Kind::Saved) {
                saved.emplace(result.number, d);
            } else {
                stationFailures.emplace(d, rt::cp1250ToUtf8(result.error));
            }
        }
        const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(DAVATELJI.driver());
        ASSERT_NE(driver, nullptr);
        stationMadeAnew = driver->connection()->generation();
        stationOldHandles = driver->connection()->replacedHandles();
    });
    // Each transaction a node ended left its session for a new one; the station holds no more
    // of the old connections than statements it has not used since.
    EXPECT_LE(stationOldHandles, 3U) << "after " << stationMadeAnew << " connections made anew";
    std::cout << "station made its connection anew " << stationMadeAnew << " times, holds "
              << stationOldHandles << " old connection handles\n";
    // A save the station was told failed (the cluster refused it at every attempt) is not
    // stored; every other one is stored once.
    for (const auto& [donor, why] : stationFailures) {
        EXPECT_NE(why.find("(1213)"), std::string::npos) << "donor " << donor << ": " << why;
    }
    expectStoredExactlyAsTold(saved, 2);
    // The import's rows, donor by donor.
    int stored = 0;
    std::string failures;
    for (const auto& failure : outcome.failures) {
        failures += rt::cp1250ToUtf8(failure) + "\n";
    }
    // Rows whose commit's outcome could not be found out are told apart; here every commit's
    // outcome is known.
    std::string unknown;
    for (const auto& row : outcome.unknown) {
        unknown += rt::cp1250ToUtf8(row) + "\n";
    }
    EXPECT_TRUE(outcome.unknown.empty()) << unknown;
    const auto rows = db->rows("SELECT d.id, d.brojdavanja, (SELECT COUNT(*) FROM " +
                               table("evidencija") + " e WHERE e.id_davatelja = d.id) FROM " +
                               table("davatelji") + " d WHERE d.id > 1000 ORDER BY d.id");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(listed));
    for (const auto& row : rows) {
        if (row[2] == "1") {
            ++stored;
            EXPECT_EQ(row[1], "6") << "donor " << row[0] << " posted";
        } else {
            EXPECT_EQ(row[2], "0") << "donor " << row[0];
            EXPECT_EQ(row[1], "5") << "donor " << row[0] << " not posted";
            EXPECT_NE(failures.find(row[0]), std::string::npos)
                << "donor " << row[0] << " is not stored and not told failed:\n"
                << failures;
        }
    }
    const std::string told = rt::cp1250ToUtf8(donations::postingMessage(outcome));
    EXPECT_EQ(outcome.posted, stored) << told << "\n" << failures << "unknown:\n" << unknown;
    EXPECT_EQ(outcome.failures.size(), static_cast<std::size_t>(listed - stored))
        << told << "\ncancelled " << outcome.cancelled << ", server lost " << outcome.serverLost
        << " " << rt::cp1250ToUtf8(outcome.serverLostReason) << "\n"
        << failures << "unknown:\n"
        << unknown;
    // The final message names what was stored, never more.
    EXPECT_NE(told.find(std::to_string(stored)), std::string::npos) << told << texts(boxes);
}

// A station's transaction on node 2 holds a donor and waits for its person; meanwhile a save on
// node 1 changes that donor, and node 2 ends the idle transaction for it. The station's next
// statement is told the deadlock (1213), and the station goes on in step: each later read
// answers its own question, on a session made anew, and sees node 1's change.
TEST_F(ClusterTest, AStationWhoseTransactionANodeEndedGoesOnInStepOnASessionMadeAnew) {
    constexpr std::int32_t donor = 150;
    const long abortedBefore = cluster.status(2, "WSREP_LOCAL_BF_ABORTS");
    std::string sessionBefore;
    std::string sessionAfter;
    std::string failure;
    bool nextStatementFailed = false;
    bool rolledBack = false;
    std::vector<std::string> answers;
    bool ended = false;
    nodesCaughtUp();
    const auto boxes = runner.run([&] {
        bindTo(GaleraCluster::dataSource(2));
        openForDonations();
        sessionBefore = sessionOfThisThread();
        {
            rt::data::Transaction transaction({&DAVATELJI, &QXSELECT});
            ASSERT_TRUE(transaction.started()) << rt::errorText();
            ASSERT_TRUE(QXSELECT.sql(
                "select id from davatelji where id = " + std::to_string(donor) + " for update"));
            while (QXSELECT.next()) {
            }
            {
                const rt::RuntimeUnlock unlock;
                // Another office's save on node 1, and node 2 ending the transaction for it.
                sql("update " + table("davatelji") +
                    " set ime = 'Iva' where id = " + std::to_string(donor));
                for (int asked = 0; asked < 20'000 && !ended; ++asked) {
                    ended = cluster.status(2, "WSREP_LOCAL_BF_ABORTS") > abortedBefore;
                }
            }
            nextStatementFailed =
                !QXSELECT.sql("select prezime from davatelji where id = " + std::to_string(donor));
            failure = rt::errorText() + " (" + rt::fileErrorCode() + ")";
            rolledBack = transaction.rollback();
        }
        for (int question = 1; question <= 3; ++question) {
            if (QXSELECT.sql("select concat('answer ', " + std::to_string(question) +
                             ", ' ', ime) from davatelji where id = " + std::to_string(donor)) &&
                QXSELECT.next()) {
                answers.emplace_back(rt::trim(QXSELECT->P1.view()));
            } else {
                answers.push_back("<" + rt::errorText() + ">");
            }
        }
        sessionAfter = sessionOfThisThread();
        rt::data::TableBase::closeAllOnThisThread();
    });
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    ASSERT_TRUE(ended) << "node 2 did not end the station's transaction";
    EXPECT_TRUE(nextStatementFailed);
    EXPECT_NE(failure.find("1213"), std::string::npos) << failure;
    EXPECT_TRUE(rolledBack);
    EXPECT_EQ(answers, (std::vector<std::string>{"answer 1 Iva", "answer 2 Iva", "answer 3 Iva"}));
    EXPECT_EQ(sessionBefore.substr(0, 6), "node2 ") << sessionBefore;
    EXPECT_EQ(sessionAfter.substr(0, 6), "node2 ") << sessionAfter;
    EXPECT_NE(sessionAfter, sessionBefore);
}

// The history of changes on the cluster: the triggers that keep it, made on node 1 as the
// program makes them, are on every node alike; a donation saved through the donation form's
// save on node 1 leaves one entry a row it wrote (the donation added, the donor's count
// changed), under the clerk logged in and the station, which node 2 reads with the rows'
// values before and after.
TEST_F(ClusterTest, TheHistoryOfASaveOnNode1IsReadOnNode2WithClerkStationAndValues) {
    std::vector<std::string> failed;
    DonationSaveResult result{};
    const auto boxes = runner.run([&] {
        openForDonations();
        services::installHistory(QXSELECT, db->name(), failed);
        services::startHistorySession(QXSELECT, "ana");
        result = saveNewDonation(101, 1);
    });
    rt::data::setSessionStatements({});
    ASSERT_TRUE(failed.empty()) << failed.front();
    ASSERT_TRUE(boxes.empty()) << texts(boxes);
    ASSERT_EQ(result.kind, Kind::Saved) << rt::cp1250ToUtf8(result.error);
    const std::string inThisDatabase = " = '" + db->name() + "'";

    std::string historyTables;
    for (const std::string& name : services::historyTables()) {
        historyTables += (historyTables.empty() ? "'" : ", '") + name + "'";
    }
    const std::string tablesWithHistory =
        cluster.ask(1, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA" +
                           inThisDatabase + " AND TABLE_NAME IN (" + historyTables + ")");
    ASSERT_NE(tablesWithHistory, "0");
    const std::string triggers =
        "SET SESSION wsrep_sync_wait = 1; SET SESSION group_concat_max_len = 1000000; SELECT "
        "CONCAT(COUNT(*), ' ', MD5(GROUP_CONCAT(TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, "
        "EVENT_MANIPULATION, ACTION_STATEMENT ORDER BY TRIGGER_NAME))) FROM "
        "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA" +
        inThisDatabase;
    const std::string onNode1 = cluster.ask(1, triggers);
    // Three a table: after an insert, an update and a delete.
    EXPECT_EQ(onNode1.substr(0, onNode1.find(' ')),
              std::to_string(3 * std::stoi(tablesWithHistory)))
        << onNode1;
    for (int node = 2; node <= 3; ++node) {
        EXPECT_EQ(cluster.ask(node, triggers), onNode1) << "node " << node;
    }

    // Node 2 reads, once it has applied what node 1 committed: the donation added, by its key
    // alone (its values are the row itself); the
    // donor's changes (the save changes him in steps), each by the clerk at the station, the
    // first from the donor as he was, the last to the donor as he is.
    const std::string onNode2 = "SET SESSION wsrep_sync_wait = 1; ";
    const std::string history = " FROM vomar_povijest.povijest WHERE baza" + inThisDatabase;
    const std::string station = services::stationName();
    EXPECT_EQ(cluster.ask(2, onNode2 +
                                 "SELECT GROUP_CONCAT(CONCAT_WS('|', kljuc, radnja, "
                                 "korisnik, stanica, prije IS NULL, JSON_LENGTH(poslije), "
                                 "JSON_VALUE(poslije, '$.id')))" +
                                 history + " AND tablica = 'evidencija'"),
              std::to_string(result.number) + "|I|ana|" + station + "|1|1|" +
                  std::to_string(result.number));
    const std::string donor = " AND tablica = 'davatelji' AND kljuc = 101 ORDER BY id";
    EXPECT_EQ(cluster.ask(2, onNode2 +
                                 "SELECT GROUP_CONCAT(DISTINCT CONCAT_WS(' ', radnja, "
                                 "korisnik, stanica))" +
                                 history + " AND tablica = 'davatelji'"),
              "U ana " + station);
    const std::string now = cell("SELECT CONCAT_WS(' ', brojdavanja, datzaddarivanja) FROM " +
                                 table("davatelji") + " WHERE id = 101");
    EXPECT_EQ(cluster.ask(2, onNode2 + "SELECT JSON_VALUE(prije, '$.brojdavanja')" + history +
                                 donor + " LIMIT 1"),
              std::to_string(std::stoi(now) - 1));
    EXPECT_EQ(cluster.ask(2, onNode2 +
                                 "SELECT CONCAT_WS(' ', JSON_VALUE(poslije, "
                                 "'$.brojdavanja'), JSON_VALUE(poslije, '$.datzaddarivanja'))" +
                                 history + donor + " DESC LIMIT 1"),
              now);
    db->execute("DELETE FROM vomar_povijest.povijest WHERE baza" + inThisDatabase);
}

// A station's list of servers names node 1 (through a relay) and node 2. The reply to a save's
// COMMIT is lost and node 1's place stops answering: the station asks node 2, a node of the same
// cluster, after its applied state, and finds the save kept; it is told saved, stored once, and
// the station goes on on node 2.
TEST_F(ClusterTest, ASaveWhoseCommitReplyWasLostIsFoundKeptOnTheNextNodeOfTheList) {
    testsupport::TcpProxy relay(std::stoi(cluster.port(1)));
    ASSERT_TRUE(relay.listening());
    rt::data::odbc::setServerHosts("127.0.0.1:" + std::to_string(relay.port()) +
                                   ",127.0.0.1:" + cluster.port(2));
    std::map<std::int32_t, std::int32_t> saved;
    std::map<std::int32_t, std::string> failed;
    std::vector<std::string> nodes;
    nodesCaughtUp();
    const auto boxes = runner.run([&] {
        bindTo(GaleraCluster::dataSource(1));
        openForDonations();
        for (std::int32_t d = 101; d <= 103; ++d) {
            nodes.push_back(nodeOfThisThread());
            if (d == 102) {
                relay.dropReplyToAndStop("COMMIT");
            }
            const auto result = saveNewDonation(d, 1);
            if (result.kind == Kind::Saved) {
                saved.emplace(result.number, d);
            } else {
                failed.emplace(d, rt::cp1250ToUtf8(result.error));
            }
        }
        nodes.push_back(nodeOfThisThread());
        rt::data::TableBase::closeAllOnThisThread();
    });
    rt::data::odbc::setServerHosts("");
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_TRUE(relay.replyDropped());
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_TRUE(failed.empty()) << failed.begin()->second;
    EXPECT_EQ(nodes, (std::vector<std::string>{"node1", "node1", "node2", "node2"}));
    EXPECT_EQ(saved.size(), 3U);
    expectStoredExactlyAsTold(saved, 1);
}

// The station's data source names the three nodes, node 1 first. Node 1 is killed while the
// station's save waits there for a donor that another office's session holds: the save is told
// once that the server was lost and nothing of it is stored; the station goes on on another node,
// saving every following donation without a message. Node 1 rejoins at the end.
// A station whose node is killed in the middle of a save, with the next node of its list ready
// for use or refusing statements (a node that takes connections but is not ready for use, as
// one outside the cluster's primary part is): the station goes on on the next ready node.
struct KilledNodeCase {
    const char* name;
    int refusingNode; // 0: none
    const char* nodeAfter;
};

void PrintTo(const KilledNodeCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledNodeTest : public ClusterTest, public ::testing::WithParamInterface<KilledNodeCase> {
protected:
    int adminNode() const override { return 3; }

    void TearDown() override {
        holder.reset();
        if (IsSkipped()) {
            ClusterTest::TearDown(); // no cluster: nothing was told to refuse or killed
            return;
        }
        for (const int node : {1, 2, 3}) {
            if (node == 1 && killed) {
                continue;
            }
            // What a test told to refuse statements takes them again.
            EXPECT_EQ(cluster.ask(node, "SET GLOBAL wsrep_reject_queries = NONE; "
                                        "SELECT @@wsrep_reject_queries"),
                      "NONE");
        }
        if (killed) {
            EXPECT_TRUE(cluster.startMissingNodes()) << "node 1 did not rejoin";
        }
        ClusterTest::TearDown();
    }

    // Until node `node` shows a transaction waiting for a row lock of the test's database (its
    // engine's report, made when asked: see tests/support/lock_waits.h).
    bool stationWaitsOn(int node) {
        for (int asked = 0; asked < 20'000; ++asked) {
            if (testsupport::lockWaitIn(db->name(), cluster.login(node))) {
                return true;
            }
        }
        return false;
    }

    // Until node `node` shows the holder's transaction, of the one session of the test's
    // database, with its row locked.
    bool holderHoldsOn(int node) {
        for (int asked = 0; asked < 20'000; ++asked) {
            const std::string session =
                cluster.ask(node, "SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '" +
                                      db->name() + "'");
            const auto transactions = testsupport::serverTransactions(cluster.login(node));
            if (!session.empty() && transactions &&
                std::any_of(transactions->begin(), transactions->end(), [&](const auto& t) {
                    return std::to_string(t.session) == session && t.rowLocks > 0;
                })) {
                return true;
            }
        }
        return false;
    }

    // Node `node` takes connections and refuses every statement that needs the node ready
    // (1047), until TearDown.
    void refuseStatementsOn(int node) {
        ASSERT_EQ(cluster.ask(node, "SET GLOBAL wsrep_reject_queries = ALL; "
                                    "SELECT @@wsrep_reject_queries"),
                  "ALL");
    }

    std::unique_ptr<GaleraCluster::Session> holder;
    bool killed = false;
};

TEST_P(KilledNodeTest, AStationGoesOnOnAnotherNodeWithOneMessageAndNothingLost) {
    constexpr std::int32_t cutDonor = 111;
    constexpr std::int32_t lastDonor = 140;
    nodesCaughtUp();
    if (GetParam().refusingNode != 0) {
        ASSERT_NO_FATAL_FAILURE(refuseStatementsOn(GetParam().refusingNode));
    }
    holder = std::make_unique<GaleraCluster::Session>(cluster, 1, db->name());
    ASSERT_TRUE(holder->send("START TRANSACTION; SELECT id FROM davatelji WHERE id = " +
                             std::to_string(cutDonor) + " FOR UPDATE;"));
    ASSERT_TRUE(holderHoldsOn(1));
    std::map<std::int32_t, std::int32_t> saved;
    std::map<std::int32_t, std::string> failed;
    std::string nodeBefore;
    std::string nodeAfter;
    std::vector<ShownBox> boxes;
    std::thread station([&] {
        boxes = runner.run([&] {
            bindTo(GaleraCluster::hostList());
            openForDonations();
            nodeBefore = nodeOfThisThread();
            for (std::int32_t d = 101; d <= lastDonor; ++d) {
                const auto result = saveNewDonation(d, 1);
                if (result.kind == Kind::Saved) {
                    saved.emplace(result.number, d);
                } else {
                    failed.emplace(d, rt::cp1250ToUtf8(result.error));
                }
            }
            nodeAfter = nodeOfThisThread();
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        EXPECT_TRUE(stationWaitsOn(1));
        killed = cluster.kill(1);
        EXPECT_TRUE(killed);
        station.join();
    }
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_EQ(nodeBefore, "node1");
    EXPECT_EQ(nodeAfter, GetParam().nodeAfter);
    // The save that was cut is the only one not saved, told once as the server lost (the form
    // shows what the save tells; the save itself shows nothing), and nothing else is told.
    ASSERT_EQ(failed.size(), 1U) << failuresOf(failed);
    EXPECT_EQ(failed.begin()->first, cutDonor) << failed.begin()->second;
    EXPECT_NE(failed.begin()->second.find(lostServerWords), std::string::npos)
        << failed.begin()->second;
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    EXPECT_EQ(saved.size(), static_cast<std::size_t>(lastDonor - 100 - 1));
    expectStoredExactlyAsTold(saved, 1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM " + table("evidencija") +
                   " WHERE id_davatelja = " + std::to_string(cutDonor)),
              "0");
}

// Node 1 is killed in the middle of a save while nodes 2 and 3 take connections and refuse
// statements (the cluster's other nodes not ready for use): the cut save is told the lost
// server, and the station's connect, refused by every server of its list, is not tried again in
// the same action (a read later in that turn is told the refusal). The next action of its user,
// after node 3 is ready again, connects there and saves.
class KilledNodeNoneReadyTest : public KilledNodeTest {};

TEST_F(KilledNodeNoneReadyTest, TheNextActionConnectsAgainAndSaves) {
    constexpr std::int32_t cutDonor = 111;
    nodesCaughtUp();
    ASSERT_NO_FATAL_FAILURE(refuseStatementsOn(2));
    ASSERT_EQ(cluster.ask(3, "SET GLOBAL wsrep_reject_queries = ALL; "
                             "SELECT @@wsrep_reject_queries"),
              "ALL");
    holder = std::make_unique<GaleraCluster::Session>(cluster, 1, db->name());
    ASSERT_TRUE(holder->send("START TRANSACTION; SELECT id FROM davatelji WHERE id = " +
                             std::to_string(cutDonor) + " FOR UPDATE;"));
    ASSERT_TRUE(holderHoldsOn(1));
    std::latch toldInTheCutTurn(1);
    std::latch node3Ready(1);
    std::vector<DonationSaveResult> results;
    std::string readInTheCutTurn;
    bool toldAsNoConnection = false;
    std::string nodeAfter;
    std::vector<ShownBox> boxes;
    std::thread station([&] {
        boxes = runner.run([&] {
            bindTo(GaleraCluster::hostList());
            openForDonations();
            results.push_back(saveNewDonation(cutDonor, 1));
            readInTheCutTurn = nodeOfThisThread();
            toldAsNoConnection = rt::data::connectionFailed();
            rt::endUserTurn();
            toldInTheCutTurn.count_down();
            {
                const rt::IdleWait waiting;
                node3Ready.wait();
            }
            results.push_back(saveNewDonation(cutDonor + 2, 1));
            nodeAfter = nodeOfThisThread();
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        EXPECT_TRUE(stationWaitsOn(1));
        killed = cluster.kill(1);
        EXPECT_TRUE(killed);
        toldInTheCutTurn.wait();
        EXPECT_EQ(cluster.ask(3, "SET GLOBAL wsrep_reject_queries = NONE; "
                                 "SELECT @@wsrep_reject_queries"),
                  "NONE");
        node3Ready.count_down();
        station.join();
    }
    K_ODBC = db->owner();
    OTVORITABELE();
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].kind, Kind::Failed);
    EXPECT_NE(rt::cp1250ToUtf8(results[0].error).find(lostServerWords), std::string::npos)
        << rt::cp1250ToUtf8(results[0].error);
    EXPECT_NE(readInTheCutTurn.find("WSREP has not yet prepared node"), std::string::npos)
        << readInTheCutTurn;
    // Told as the server that cannot be reached ("Nema veze…"), not as a fault of the table.
    EXPECT_TRUE(toldAsNoConnection);
    ASSERT_EQ(results[1].kind, Kind::Saved) << rt::cp1250ToUtf8(results[1].error);
    EXPECT_EQ(nodeAfter, "node3");
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
    expectStoredExactlyAsTold({{results[1].number, cutDonor + 2}}, 1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM " + table("evidencija") +
                   " WHERE id_davatelja = " + std::to_string(cutDonor)),
              "0");
}

// A station with the program's reply timeout (its waits watched, asked about on a connection of
// the watch's own) whose list's first node refused it, so that it works on node 2; then node 1
// takes statements again. A locking read that waits for a donor another station holds on node 2
// is asked about on node 2, its own server, which says that it runs: the wait goes on and the
// read answers once the other station lets the donor go. Asked on the first node of the list,
// which does not know the session, the wait would be cut as a lost server.
class WatchedStationTest : public KilledNodeTest {
protected:
    void TearDown() override {
        rt::data::odbc::setConnectionTimeouts(savedTimeouts);
        if (generalLog) {
            EXPECT_EQ(cluster.ask(2, "SET GLOBAL general_log = OFF; SET GLOBAL log_output = '" +
                                         *generalLog +
                                         "'; TRUNCATE mysql.general_log; SELECT @@general_log"),
                      "0");
        }
        KilledNodeTest::TearDown();
    }

    // Node 2 writes every statement it is sent into mysql.general_log.
    void logStatementsOnNode2() {
        generalLog = cluster.ask(2, "SELECT @@log_output");
        ASSERT_EQ(cluster.ask(2, "TRUNCATE mysql.general_log; SET GLOBAL log_output = 'TABLE'; "
                                 "SET GLOBAL general_log = ON; SELECT @@general_log"),
                  "1");
    }

    // Until node 2 has been asked by the watch about its session `session`.
    bool watchAskedNode2About(const std::string& session) {
        // The text is put together on the server, so that this question is not itself found.
        const std::string asked =
            "SELECT COUNT(*) FROM mysql.general_log WHERE argument = "
            "CONCAT('SELECT ID, COMMAND, TIME FROM information_schema.PROCESS', "
            "'LIST WHERE ID IN (', " +
            session + ", ')')";
        for (int question = 0; question < 2'000; ++question) {
            const std::string count = cluster.ask(2, asked);
            if (!count.empty() && count != "0") {
                return true;
            }
        }
        return false;
    }

    rt::data::odbc::ConnectionTimeouts savedTimeouts = rt::data::odbc::connectionTimeouts();
    std::optional<std::string> generalLog;
};

TEST_F(WatchedStationTest, AWaitOnTheNextNodeIsAskedAboutThereAndGoesOn) {
    using namespace std::chrono_literals;
    constexpr std::int32_t heldDonor = 150;
    nodesCaughtUp();
    ASSERT_NO_FATAL_FAILURE(logStatementsOnNode2());
    ASSERT_NO_FATAL_FAILURE(refuseStatementsOn(1));
    holder = std::make_unique<GaleraCluster::Session>(cluster, 2, db->name());
    ASSERT_TRUE(holder->send("START TRANSACTION; SELECT id FROM davatelji WHERE id = " +
                             std::to_string(heldDonor) + " FOR UPDATE;"));
    ASSERT_TRUE(holderHoldsOn(2));
    // The waits of the station's connections are asked about after 2 s.
    rt::data::odbc::setConnectionTimeouts({.login = 2s, .reply = 4s, .idleInTransaction = 60s});
    std::latch bound(1);
    std::latch firstNodeTakesStatements(1);
    std::string session;
    std::string answer;
    std::vector<ShownBox> boxes;
    std::thread station([&] {
        boxes = runner.run([&] {
            bindTo(GaleraCluster::hostList());
            openForDonations();
            session = sessionOfThisThread();
            bound.count_down();
            {
                const rt::IdleWait waiting;
                firstNodeTakesStatements.wait();
            }
            answer = askOnThisThread(
                "select id from davatelji where id = " + std::to_string(heldDonor) + " for update");
            rt::data::TableBase::closeAllOnThisThread();
        });
    });
    {
        const rt::RuntimeUnlock unlock;
        bound.wait();
        EXPECT_EQ(cluster.ask(1, "SET GLOBAL wsrep_reject_queries = NONE; "
                                 "SELECT @@wsrep_reject_queries"),
                  "NONE");
        firstNodeTakesStatements.count_down();
        EXPECT_TRUE(stationWaitsOn(2));
        EXPECT_EQ(session.substr(0, 6), "node2 ") << session;
        EXPECT_TRUE(watchAskedNode2About(session.substr(session.find(' ') + 1)));
        EXPECT_TRUE(holder->send("ROLLBACK;"));
        station.join();
    }
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_EQ(answer, std::to_string(heldDonor));
    EXPECT_TRUE(boxes.empty()) << texts(boxes);
}

INSTANTIATE_TEST_SUITE_P(NextNode, KilledNodeTest,
                         ::testing::Values(KilledNodeCase{"Ready", 0, "node2"},
                                           KilledNodeCase{"Refusing", 2, "node3"}),
                         [](const ::testing::TestParamInfo<KilledNodeCase>& info) {
                             return info.param.name;
                         });

} // namespace
