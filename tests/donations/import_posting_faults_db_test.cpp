// The posting of staged rows when things go wrong, against a database of its own: a commit
// whose answer is lost is found out from the records it was to write; the posting's
// connections killed again and again while it runs leave counts that equal the rows in the
// database; a refused donor's row marks no award and is not counted as one; a row that lost
// the connection makes the posting one that lost the server, whatever came after it.

#include "donations/import/posting.h"
#include "donations/import/posting_row.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/user_turn.h"
#include "runtime/data/odbc/api.h"
#include "runtime/data/odbc/owner.h"
#include "runtime/data/odbc/table_driver.h"
#include "runtime/data/record_sql.h"
#include "services/donor_rules/vrati.h"
#include "tests/donations/import_db_fixture.h"
#include "tests/support/relayed_server.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace import_test;

EvidencijaRecord donation(std::int32_t id, std::int32_t donor, std::int32_t date) {
    EvidencijaRecord record{};
    record.ID = id;
    record.ID_DAVATELJA = donor;
    record.ID_AKCIJE = 1;
    record.DATUM = date;
    return record;
}

TEST_F(ImportDatabaseTest, ACommitsOutcomeIsFoundOutFromTheRecordsItWasToWrite) {
    sql("insert into evidencija (id, id_davatelja, id_akcije, datum) values (7, 1, 1, 81517), "
        "(8, 2, 1, 81517)");
    using enum donations::CommitOutcome;
    struct Case {
        std::vector<EvidencijaRecord> donations;
        donations::CommitOutcome outcome;
    };
    const std::vector<Case> cases = {
        {{donation(7, 1, 81517), donation(8, 2, 81517)}, Done},
        {{donation(9, 2, 81518)}, NotDone},
        // The number is another row's: the commit did not write this one.
        {{donation(8, 1, 81517)}, NotDone},
        // Part of them there: no commit does that, the outcome is not known.
        {{donation(7, 1, 81517), donation(9, 2, 81518)}, Unknown},
    };
    std::vector<donations::CommitOutcome> found;
    runner.run([&] {
        openForImport();
        for (const Case& c : cases) {
            found.push_back(donations::commitOutcome(c.donations));
        }
    });
    ASSERT_EQ(found.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(found[i], cases[i].outcome) << i;
    }
}

// The connection of the posting is lost under one row (the reply to its write of the donor
// never comes back), and the rows after it are posted on a new connection: the posting is
// still one that lost the server, so that its window tells "Nema veze s bazom podataka!" in
// place of the server's text among the rows that failed.
TEST_F(ImportDatabaseTest, ARowThatLostTheConnectionIsToldAsALostServerWhateverCameAfter) {
    sql("insert into davatelji (id, prezime, ime, spol) values (3, 'Babic', 'Ema', 'Z')");
    // Horvat's donation is refused: the batch goes back and its rows go one by one, Babic's
    // first (the surname key), then Horvat's, then Kovac's.
    sql("create trigger odbij_davanje before insert on evidencija for each row "
        "set new.id = if(new.id_davatelja = 1, null, new.id)");
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    K_ODBC = relayed.owner(db->name());
    OTVORITABELE();
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        stage(3, 81517, 1, {}, 1, "Babic");
        stage(1, 81517, 31);
        stage(2, 81517, 1, {}, 1, "Kovac");
        relayed.relay().dropReplyTo("UPDATE " + rt::data::sqlTableOf(DAVATELJI) + " SET");
        outcome = donations::postStagedRows({});
    });
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_EQ(outcome.posted, 1);
    ASSERT_EQ(outcome.failures.size(), 2U);
    EXPECT_EQ(outcome.failures[0].rfind("Babic Ana (3): ", 0), 0U) << outcome.failures[0];
    EXPECT_TRUE(outcome.serverLost) << outcome.failures[0];
    // In words, with the server's number.
    EXPECT_NE(outcome.serverLostReason.find(cp("poslužitelj")), std::string::npos)
        << outcome.serverLostReason;
    EXPECT_NE(outcome.failures[0].find(outcome.serverLostReason), std::string::npos)
        << outcome.serverLostReason;
    // Babic's row left nothing behind; Kovac's was posted.
    EXPECT_EQ(value("select group_concat(id_davatelja order by id_davatelja) from evidencija"),
              "2");
    EXPECT_EQ(donor(3), "0|0|0|0|||");
    EXPECT_EQ(donor(2), "0|1|81517|81639|||");
}

// A refused donor's row adds no donation to the donor's total, so it reaches no award: whether
// the rows go in a batch or one by one (another row refused by the database sends the batch
// back), the award row stays as it was and the posting counts no award.
TEST_F(ImportDatabaseTest, ARefusedDonorsRowMarksAndCountsNoAward) {
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'trideset', 'Z', 30)");
    sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) values "
        "(1, 1, 1, 'XX')");
    sql("insert into davatelji (id, prezime, ime, spol) values (3, 'Babic', 'Ema', 'Z')");
    sql("create trigger odbij_davanje before insert on evidencija for each row "
        "set new.id = if(new.id_davatelja = 3 and @odbij = 1, null, new.id)");
    for (const bool oneByOne : {false, true}) {
        sql("delete from evidencija");
        sql("update evidencijapriznanja set primiopriznanje = 'XX'");
        donations::PostingOutcome outcome;
        runner.run([&] {
            openForImport();
            donations::emptyStaging();
            // Donor 1 holds 10 + 20 = 30 donations, the minimum of the category.
            stage(1, 81517, 30);
            PODCSV->DAOKRV = "NE";
            ASSERT_TRUE(PODCSV.put());
            stage(3, 81517, 1, {}, 1, "Babic");
            QXSELECT.sql(oneByOne ? "set @odbij = 1" : "set @odbij = 0");
            outcome = donations::postStagedRows({});
        });
        EXPECT_EQ(outcome.awarded, 0) << oneByOne;
        EXPECT_EQ(outcome.posted, oneByOne ? 1 : 2);
        EXPECT_EQ(outcome.failures.size(), oneByOne ? 1U : 0U);
        EXPECT_EQ(donations::postingMessage(outcome).find(cp("Ažurirano 0 priznanja.")) !=
                      std::string::npos,
                  true);
        EXPECT_EQ(value("select primiopriznanje from evidencijapriznanja where id = 1"), "XX");
        EXPECT_EQ(value("select pristupodbijen from evidencija where id_davatelja = 1"), "DA");
        EXPECT_EQ(donor(1).substr(0, 5), "10|20");
    }
}

// A write of the posting that the server refuses (a trigger stands in for any failure): the
// donation, the donor's counts and the award row, whichever fails, are all taken back, and the
// row is reported by name with the server's own reason, to be told once the posting has ended.
TEST_F(ImportDatabaseTest, ARefusedWriteTakesTheWholeRowBackAndSaysWhy) {
    sql("insert into katpriznanja (id, opis, spol, min) values (1, 'trideset', 'Z', 30)");
    sql("insert into evidencijapriznanja (id, id_davatelja, kategorija, primiopriznanje) values "
        "(1, 1, 1, 'XX')");
    const std::string before = donor(1);
    struct Case {
        std::string trigger; // "before <event> on <table>"
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"before update on evidencijapriznanja", "award rows are read only"},
        {"before update on davatelji", "donors are read only"},
        {"before insert on evidencija", "no donations today"},
    };
    for (const Case& c : cases) {
        sql("create trigger refuse " + c.trigger +
            " for each row signal sqlstate '45000' set message_text = '" + c.refusal + "'");
        donations::PostingOutcome outcome;
        runner.run([&] {
            openForImport();
            donations::emptyStaging();
            // The donation makes the donor's total 30, the minimum of the category.
            stage(1, 81517, 30);
            outcome = donations::postStagedRows({});
        });
        sql("drop trigger refuse");
        EXPECT_EQ(outcome.posted, 0) << c.trigger;
        EXPECT_EQ(outcome.failures,
                  std::vector<std::string>{"Horvat Ana (1): " + c.refusal + " (1644)"});
        EXPECT_EQ(value("select count(*) from evidencija"), "0") << c.trigger;
        EXPECT_EQ(donor(1), before) << c.trigger;
        EXPECT_EQ(value("select primiopriznanje from evidencijapriznanja where id = 1"), "XX")
            << c.trigger;
    }
}

// A batch whose commit the server answered ok is read back by its numbers: donations that are
// not there as written (a trigger moves them to other numbers, standing in for a cluster's node
// that ended the transaction unseen) make every row of the batch told as not kept, never posted.
TEST_F(ImportDatabaseTest, ABatchCommittedWithoutItsDonationsIsNeverToldPosted) {
    sql("create trigger premjesti before insert on evidencija for each row "
        "set new.id = if(@premjesti = 1, new.id + 1000, new.id)");
    const struct {
        bool moved;
        int posted;
        std::size_t failures;
    } cases[] = {{false, 2, 0}, {true, 0, 2}};
    for (const auto& c : cases) {
        sql("delete from evidencija");
        donations::PostingOutcome outcome;
        runner.run([&] {
            openForImport();
            donations::emptyStaging();
            stage(1, 81517, 31);
            stage(2, 81517, 1, {}, 1, "Kovac");
            QXSELECT.sql(c.moved ? "set @premjesti = 1" : "set @premjesti = 0");
            outcome = donations::postStagedRows({});
        });
        EXPECT_EQ(outcome.posted, c.posted) << c.moved;
        ASSERT_EQ(outcome.failures.size(), c.failures) << c.moved;
        for (const std::string& failure : outcome.failures) {
            EXPECT_NE(rt::cp1250ToUtf8(failure).find("nije zadržao upisano davanje"),
                      std::string::npos)
                << rt::cp1250ToUtf8(failure);
        }
        EXPECT_EQ(donations::postingMessage(outcome).rfind(
                      "Upisano " + std::to_string(c.posted) + " stavaka", 0),
                  0U);
        EXPECT_EQ(value("select count(*) from evidencija"), "2") << c.moved;
    }
}

// A refused row ("Dao krv" NE) is recorded as a refusal: it is no donation, so it takes no
// ordinal and the donor's count stays as it was; as at the desk, it is the donor's last visit
// and the ban runs from it (4 months for a woman); the donor's contact data follow the row.
TEST_F(ImportDatabaseTest, ARefusedRowTakesNoOrdinalNorCountButGivesTheDatesOfTheDesk) {
    donations::PostingOutcome outcome;
    runner.run([&] {
        openForImport();
        donations::emptyStaging();
        stage(2, 81517, 5, "01222");
        PODCSV->DAOKRV = "NE";
        ASSERT_TRUE(PODCSV.put());
        outcome = donations::postStagedRows({});
    });
    EXPECT_EQ(outcome.posted, 1);
    EXPECT_EQ(value("select concat_ws('|', pristupodbijen, brdavanja) from evidencija where "
                    "id_davatelja = 2"),
              "DA|0");
    EXPECT_EQ(donor(2), "0|0|81517|81639|01222||");
}

// The session of the connection that the calling thread's donor table uses.
std::optional<std::int64_t> sessionOfThisThread() {
    const auto* driver = dynamic_cast<const rt::data::odbc::TableDriver*>(DAVATELJI.driver());
    return driver != nullptr ? driver->connection()->sessionId() : std::nullopt;
}

// Kills the posting's connections to the test's database, on a connection of its own: a round
// when asked (which finds at least the connection that asks, named by its caller), and then,
// once started, a round about every 0.1 s until it is stopped. The pace is only load: no result
// waits for it.
//
// A connection is killed only once it has finished connecting: a connect that is cut fails,
// and the program then connects no more in that turn of the person (a lost commit of the turn
// is then rightly "not known"). It is known to have finished once it has been seen running a
// statement that names a table of the database: the statements of a connect (the driver's
// settings, the session's id, its named lock, the ending of an abandoned session) name none.
class ConnectionKiller {
public:
    explicit ConnectionKiller(std::string database) : database_(std::move(database)) {
        const auto env = [](const char* name) {
            const char* v = std::getenv(name);
            return std::string(v == nullptr ? "" : v);
        };
        admin_ =
            rt::data::odbc::Connection::connect(rt::data::odbcConnectionString(rt::data::OdbcOwner{
                env("VOMAR_ODBC_DSN"), env("VOMAR_DB_USER"), env("VOMAR_DB_PASSWORD"), ""}));
    }
    ~ConnectionKiller() { stop(); }
    ConnectionKiller(const ConnectionKiller&) = delete;
    ConnectionKiller& operator=(const ConnectionKiller&) = delete;

    bool ready() const { return admin_ != nullptr; }

    // One round now, in which `connected` (a session that has finished connecting) is killed
    // too; the connections it killed.
    int round(std::optional<std::int64_t> connected = std::nullopt) {
        const std::lock_guard lock(roundMutex_);
        if (connected) {
            connected_.insert(std::to_string(*connected));
        }
        int killed = 0;
        for (const std::string& id : connectedSessions()) {
            // A connection that has gone meanwhile cannot be killed.
            if (admin_->execute("KILL CONNECTION " + id)) {
                ++killed;
            }
        }
        killed_ += killed;
        return killed;
    }

    // Rounds about 0.1 s apart until stopped; between them, the sessions are looked at again
    // and again, so that a session is seen at one of its statements.
    void start() {
        thread_ = std::thread([this] {
            auto next = std::chrono::steady_clock::now();
            std::unique_lock lock(stopMutex_);
            while (!stopped_) {
                lock.unlock();
                if (std::chrono::steady_clock::now() >= next) {
                    round();
                    next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
                } else {
                    const std::lock_guard looking(roundMutex_);
                    connectedSessions();
                }
                lock.lock();
            }
        });
    }

    void stop() {
        {
            const std::lock_guard lock(stopMutex_);
            stopped_ = true;
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    int killed() const { return killed_; }

private:
    std::string database_;
    std::shared_ptr<rt::data::odbc::Connection> admin_;
    std::mutex roundMutex_;
    std::mutex stopMutex_;
    bool stopped_ = false;
    // The sessions of the database that are known to have finished connecting, those seen
    // now at a statement that names a table of the database among them. Under roundMutex_.
    std::vector<std::string> connectedSessions() {
        std::vector<std::string> ids;
        rt::data::odbc::Statement list(admin_);
        if (!list.executeDirect("SELECT id, info LIKE '%`" + database_ +
                                "`.%' FROM information_schema.processlist WHERE db = '" +
                                database_ + "' AND id <> CONNECTION_ID()")) {
            return ids;
        }
        rt::data::odbc::Row row;
        bool failed = false;
        while (list.fetch(row, failed)) {
            const std::string id = row.at(0).value_or("");
            if (row.at(1).value_or("0") == "1") {
                connected_.insert(id);
            }
            if (connected_.count(id) != 0) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    std::thread thread_;
    int killed_ = 0;                  // under roundMutex_
    std::set<std::string> connected_; // sessions seen connected, under roundMutex_
};

// A list of three batches posted while the posting's connections are killed again and again:
// the first kill comes while the first batch is composed (so a batch and its rows fail), the
// others whenever they come, a commit's answer among them. Whatever each row met, the posting
// reports every row once, the rows it reports posted are the records in the database, no
// donor is reported missing, and every donor's count matches its records; a second posting
// adds exactly the rest.
TEST_F(ImportDatabaseTest, KilledConnectionsLeaveReportedCountsEqualToTheRecords) {
    constexpr int donors = 1100;
    sql("insert into davatelji (id, prezime, ime, spol, brojdavanja) select 1000 + seq, "
        "concat('S', 1000 + seq), 'Ana', 'Z', 5 from seq_1_to_" +
        std::to_string(donors));
    ConnectionKiller killer(db->name());
    ASSERT_TRUE(killer.ready()) << rt::fileError();
    donations::PostingOutcome first;
    donations::PostingOutcome second;
    int firstRound = 0;
    std::string afterFirst;
    runner.run([&] {
        openForImport();
        for (int d = 1001; d <= 1000 + donors; ++d) {
            stage(d, 81517, 0, {}, 1, "S" + std::to_string(d));
        }
        bool started = false;
        first = donations::postStagedRows([&] {
            if (!started) {
                started = true;
                firstRound = killer.round(sessionOfThisThread());
                killer.start();
            }
            return true;
        });
        killer.stop();
        // The clerk reads the report and acts again: a new turn, in which a connection that a
        // kill left broken during a connect of the posting's turn is made anew.
        rt::endUserTurn();
        afterFirst = VRATI("select count(*) from evidencija");
        second = donations::postStagedRows({});
    });
    EXPECT_GE(firstRound, 1);
    EXPECT_EQ(afterFirst, std::to_string(first.posted));
    EXPECT_EQ(first.posted + first.skipped + static_cast<int>(first.failures.size()) +
                  static_cast<int>(first.unknown.size()),
              donors);
    EXPECT_EQ(first.skipped, 0);
    // Every outcome was asked for on a connection made anew: none is left not known (no
    // connect was cut).
    EXPECT_TRUE(first.unknown.empty()) << (first.unknown.empty() ? "" : first.unknown.front());
    for (const std::string& failure : first.failures) {
        EXPECT_EQ(failure.find("ne postoji davatelj"), std::string::npos) << failure;
        EXPECT_EQ(failure.find("nije poznato"), std::string::npos) << failure;
    }
    EXPECT_EQ(second.skipped, first.posted);
    EXPECT_EQ(second.posted, donors - first.posted);
    EXPECT_TRUE(second.failures.empty())
        << (second.failures.empty() ? "" : second.failures.front());
    EXPECT_EQ(value("select count(*) from evidencija"), std::to_string(donors));
    EXPECT_EQ(value("select count(*) from davatelji d where id > 1000 and brojdavanja = 5 + "
                    "(select count(*) from evidencija e where e.id_davatelja = d.id)"),
              std::to_string(donors));
}

// The reply to the write of a donation record's total is lost and the server stays out of reach:
// the correction counts that record as not known, never as not updated, and stops. The server
// did write it, once.
TEST_F(ImportDatabaseTest, ATotalWhoseWriteLostItsReplyIsCountedNotKnown) {
    sql("insert into evidencija (id, id_davatelja, id_akcije, datum, brdavanja) values "
        "(1, 1, 1, 81517, 3), (2, 2, 1, 81517, 5)");
    testsupport::RelayedServer relayed;
    ASSERT_TRUE(relayed.ready()) << relayed.problem();
    K_ODBC = relayed.owner(db->name());
    OTVORITABELE();
    donations::RecordCountOutcome records;
    runner.run([&] {
        openForImport();
        stage(1, 81517, 12);
        stage(2, 81517, 14, {}, 1, "Kovac");
        // The run of the statement after its preparation.
        relayed.relay().dropReplyAfterAndCut("UPDATE " + rt::data::sqlTableOf(EVIDENCIJA) + " SET");
        records = donations::setRecordCounts();
    });
    relayed.relay().restore();
    K_ODBC = db->owner();
    OTVORITABELE();
    EXPECT_TRUE(relayed.relay().replyDropped());
    EXPECT_EQ(records.updated, 0);
    EXPECT_EQ(records.notUpdated, 0);
    EXPECT_EQ(records.notKnown, 1);
    EXPECT_TRUE(records.serverLost);
    EXPECT_EQ(value("select group_concat(concat(id, ':', brdavanja) order by id) from evidencija"),
              "1:12,2:5");
}

} // namespace
