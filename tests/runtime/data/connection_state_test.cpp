// A connection's state walked through its table: every event in every phase either leads to the
// phase the table gives, or is refused with an error naming both and changes nothing. The table
// docs/architecture.md shows is the header's own.
#include "runtime/data/odbc/connection_state.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rt::data::odbc::ConnectionEvent;
using rt::data::odbc::ConnectionFacts;
using rt::data::odbc::ConnectionPhase;
using rt::data::odbc::ConnectionState;
using rt::data::odbc::Diagnostic;
using rt::data::odbc::TransitionRefused;
using E = ConnectionEvent;
using P = ConnectionPhase;

// How a connection comes into each phase, from a connection just made.
struct Way {
    ConnectionPhase phase;
    std::vector<ConnectionEvent> events;
};

const std::vector<Way>& ways() {
    static const std::vector<Way> all = {
        {P::Idle, {}},
        {P::Clean, {E::Begin}},
        {P::Wrote, {E::Begin, E::Write}},
        {P::Ended, {E::Begin, E::Write, E::ServerEnded}},
        {P::Lost, {E::Begin, E::ConnectionLost}},
        {P::InDoubt, {E::Begin, E::Write, E::CommitReplyLost}},
        {P::Gone, {E::Begin, E::ConnectionLost, E::SessionLeft}},
        {P::Unreachable, {E::ConnectFailed}},
    };
    return all;
}

ConnectionState reached(const Way& way) {
    ConnectionState state;
    for (const ConnectionEvent e : way.events) {
        state.apply(e);
    }
    return state;
}

TEST(ConnectionStateTest, EveryPhaseIsReachedTheWayTheTableSays) {
    ASSERT_EQ(ways().size(), rt::data::odbc::connectionPhases);
    for (const Way& way : ways()) {
        EXPECT_EQ(reached(way).phase(), way.phase) << rt::data::odbc::nameOf(way.phase);
    }
}

TEST(ConnectionStateTest, EveryEventInEveryPhaseLeadsWhereTheTableSaysOrIsRefused) {
    std::size_t allowed = 0;
    std::size_t refused = 0;
    for (const Way& way : ways()) {
        for (std::size_t e = 0; e < rt::data::odbc::connectionEvents; ++e) {
            const auto event = static_cast<ConnectionEvent>(e);
            SCOPED_TRACE(std::string(rt::data::odbc::nameOf(way.phase)) + " × " +
                         std::string(rt::data::odbc::nameOf(event)));
            ConnectionState state = reached(way);
            const std::optional<ConnectionPhase> next = nextPhase(way.phase, event);
            if (next) {
                ConnectionFacts facts = ConnectionFacts::because(Diagnostic{"40001", 1213, "why"});
                facts.token = 7;
                state.apply(event, facts);
                EXPECT_EQ(state.phase(), *next);
                ++allowed;
                continue;
            }
            try {
                state.apply(event);
                ADD_FAILURE() << "a refused event was taken";
            } catch (const TransitionRefused& refusal) {
                EXPECT_EQ(refusal.phase(), way.phase);
                EXPECT_EQ(refusal.event(), event);
                const std::string said = refusal.what();
                EXPECT_NE(said.find(rt::data::odbc::nameOf(event)), std::string::npos) << said;
                EXPECT_NE(said.find(rt::data::odbc::nameOf(way.phase)), std::string::npos) << said;
            }
            EXPECT_EQ(state.phase(), way.phase) << "a refused event changes nothing";
            ++refused;
        }
    }
    EXPECT_EQ(allowed + refused,
              rt::data::odbc::connectionPhases * rt::data::odbc::connectionEvents);
    EXPECT_GT(refused, 0U);
}

TEST(ConnectionStateTest, ATransactionsFactsLastUntilItEnds) {
    ConnectionState state;
    state.apply(E::Begin);
    state.noteWitness({"SELECT 1", {}, true});
    state.apply(E::Write);
    state.apply(E::TokenWritten, ConnectionFacts::ofToken(41));
    state.apply(E::CommitReplyLost);
    // The commit in doubt is asked about by its token and witness, on a connection made anew.
    state.apply(E::Reconnected);
    EXPECT_EQ(state.phase(), P::InDoubt);
    EXPECT_EQ(state.token(), 41U);
    ASSERT_TRUE(state.witness());
    EXPECT_EQ(state.witness()->sql, "SELECT 1");
    EXPECT_FALSE(state.inTransaction());
    state.apply(E::OutcomeSettled);
    EXPECT_FALSE(state.token());
    EXPECT_FALSE(state.witness());
    // A new transaction starts with none; a second begin joins it.
    state.apply(E::Begin);
    state.apply(E::Write);
    state.apply(E::TokenWritten, ConnectionFacts::ofToken(42));
    state.apply(E::Begin);
    EXPECT_EQ(state.phase(), P::Wrote);
    EXPECT_EQ(state.token(), 42U);
}

TEST(ConnectionStateTest, TheFirstFailureThatEndedATransactionIsTheOneTold) {
    ConnectionState state;
    state.apply(E::Begin);
    state.apply(E::ServerEnded, ConnectionFacts::because(Diagnostic{"40001", 1213, "deadlock"}));
    state.apply(E::ServerEnded,
                ConnectionFacts::because(Diagnostic{"HY000", 1205, "lock wait"}, true));
    ASSERT_TRUE(state.endedBy());
    EXPECT_EQ(state.endedBy()->nativeCode, 1213);
    EXPECT_FALSE(state.leaveSession());
    EXPECT_TRUE(state.inTransaction());
    // Lost after it ended, the failure is still the one told; left, the session says why.
    state.apply(E::ConnectionLost);
    EXPECT_TRUE(state.transactionLost());
    ASSERT_TRUE(state.endedBy());
    state.apply(E::SessionLeft, ConnectionFacts::because(Diagnostic{"08S01", 0, "gone"}));
    EXPECT_TRUE(state.broken());
    EXPECT_FALSE(state.endedBy());
    EXPECT_EQ(state.brokenBy().state, "08S01");
    EXPECT_TRUE(state.mayConnectIn(1)) << "a session left is made anew at the next use";
}

TEST(ConnectionStateTest, AFailedConnectIsNotTriedAgainInItsTurn) {
    ConnectionState state;
    state.apply(E::ConnectFailed,
                ConnectionFacts::failedConnect(Diagnostic{"08001", 2003, "no server"}, 5));
    EXPECT_TRUE(state.broken());
    EXPECT_EQ(state.brokenBy().nativeCode, 2003);
    EXPECT_FALSE(state.mayConnectIn(5));
    EXPECT_TRUE(state.mayConnectIn(6));
    state.apply(E::Reconnected);
    EXPECT_FALSE(state.broken());
    EXPECT_TRUE(state.mayConnectIn(5));
}

TEST(ConnectionStateTest, TheArchitectureShowsTheHeadersTable) {
    std::ifstream file(std::string(VOMAR_SOURCE_DIR) + "/docs/architecture.md");
    ASSERT_TRUE(file) << "docs/architecture.md";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(rt::data::odbc::transitionTableMarkdown()), std::string::npos)
        << "docs/architecture.md should hold, as it stands:\n"
        << rt::data::odbc::transitionTableMarkdown();
}

} // namespace
