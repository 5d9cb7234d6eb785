#include "runtime/data/odbc/session_watch.h"

#include "runtime/data/odbc/session_question.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace rt::data::odbc {

namespace {

std::atomic<std::uint64_t> answered{0};
std::atomic<int> questionsHeld{0};

struct stat statusOf(int socket) {
    struct stat status {};
    fstat(socket, &status);
    return status;
}

} // namespace

WatchedSession::WatchedSession(int socket, std::string connectionString,
                               const ConnectionTimeouts& timeouts)
    : socket_(socket), device_(statusOf(socket).st_dev), inode_(statusOf(socket).st_ino),
      connectionString_(std::move(connectionString)), timeouts_(timeouts) {}

WatchedSession::Clock::duration WatchedSession::questionDelay() const {
    // The question's connect and answer take the login timeout at most: asked this early, a
    // server or network that is gone is known to be by the reply timeout.
    const Clock::duration early = timeouts_.reply - timeouts_.login;
    const Clock::duration half = std::chrono::duration_cast<Clock::duration>(timeouts_.reply) / 2;
    return std::max(early, half);
}

void WatchedSession::setSessionId(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    sessionId_ = id;
}

void WatchedSession::beginWait() {
    const std::lock_guard lock(mutex_);
    if (depth_++ == 0) {
        ++wait_;
        since_ = Clock::now();
        nextQuestion_ = since_ + questionDelay();
    }
}

void WatchedSession::endWait() {
    const std::lock_guard lock(mutex_);
    --depth_;
}

void WatchedSession::cut(std::uint64_t wait) {
    const std::lock_guard lock(mutex_);
    if (depth_ == 0 || wait_ != wait) {
        return; // the reply came meanwhile
    }
    // The descriptor is the connection's while a call waits on it; the inode makes sure.
    const struct stat status = statusOf(socket_);
    if (status.st_dev == device_ && status.st_ino == inode_) {
        shutdown(socket_, SHUT_RDWR);
    }
    nextQuestion_ = Clock::time_point::max(); // nothing more to ask about this wait
}

ServerWait::ServerWait(std::shared_ptr<WatchedSession> session) : session_(std::move(session)) {
    if (session_) {
        session_->beginWait();
    }
}

ServerWait::~ServerWait() {
    if (session_) {
        session_->endWait();
    }
}

// The thread that looks at the waits once a second and asks about those that are due.
class SessionWatch {
public:
    static SessionWatch& instance() {
        static SessionWatch watch;
        return watch;
    }

    void add(const std::shared_ptr<WatchedSession>& session) {
        const std::lock_guard lock(mutex_);
        sessions_.push_back(session);
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }

    ~SessionWatch() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

private:
    SessionWatch() = default;

    struct Due {
        std::shared_ptr<WatchedSession> session;
        std::uint64_t wait = 0;
        std::int64_t sessionId = 0;
    };

    // One question to one server about every wait on it that is due: a server that no longer
    // answers keeps one question waiting for its patience, not one for each wait.
    struct Question {
        const WatchedSession* server = nullptr; // the first wait's session names the server
        std::vector<Due> waits;
    };

    static bool sameServer(const WatchedSession& a, const WatchedSession& b) {
        return a.connectionString_ == b.connectionString_ && a.timeouts_.login == b.timeouts_.login;
    }

    // The waits due now, on the server `only` (on every server without it), less `asked`; with
    // `begunBy`, every wait on it that began by then, due or not.
    std::vector<Due> dueSessions(const WatchedSession* only = nullptr,
                                 const std::vector<Due>& asked = {},
                                 std::optional<WatchedSession::Clock::time_point> begunBy = {}) {
        std::vector<Due> due;
        const auto now = WatchedSession::Clock::now();
        std::erase_if(sessions_, [](const auto& s) { return s.expired(); });
        for (const auto& weak : sessions_) {
            const auto session = weak.lock();
            if (!session || (only != nullptr && !sameServer(*session, *only)) ||
                std::any_of(asked.begin(), asked.end(),
                            [&](const Due& d) { return d.session == session; })) {
                continue;
            }
            const std::lock_guard lock(session->mutex_);
            const bool counted =
                begunBy ? session->since_ <= *begunBy : now >= session->nextQuestion_;
            if (session->depth_ > 0 && counted) {
                due.push_back({session, session->wait_, session->sessionId_});
            }
        }
        return due;
    }

    static std::vector<Question> byServer(const std::vector<Due>& due) {
        std::vector<Question> questions;
        for (const Due& d : due) {
            const auto same =
                std::find_if(questions.begin(), questions.end(),
                             [&](const Question& q) { return sameServer(*q.server, *d.session); });
            if (same == questions.end()) {
                questions.push_back({d.session.get(), {d}});
            } else {
                same->waits.push_back(d);
            }
        }
        return questions;
    }

    static void settle(const Due& due, SessionActivity activity) {
        WatchedSession& session = *due.session;
        switch (activity) {
        case SessionActivity::Running:
        case SessionActivity::Busy:
        case SessionActivity::IdleJustNow: {
            // Still at work (a server too busy to take the question is at work too), or just
            // done with the reply on its way: asked again later.
            const std::lock_guard lock(session.mutex_);
            session.nextQuestion_ =
                WatchedSession::Clock::now() + (activity == SessionActivity::IdleJustNow
                                                    ? std::chrono::seconds(idleLongEnough)
                                                    : session.timeouts_.reply);
            break;
        }
        case SessionActivity::Idle:
        case SessionActivity::Unknown:
        case SessionActivity::NoAnswer:
            session.cut(due.wait);
            break;
        }
        ++answered;
    }

    void ask(const Question& question) {
        std::vector<std::int64_t> ids;
        for (const Due& d : question.waits) {
            ids.push_back(d.sessionId);
        }
        const WatchedSession& server = *question.server;
        const auto asked = WatchedSession::Clock::now();
        const std::vector<SessionActivity> activity =
            askAboutSessions(server.connectionString_, ids, server.timeouts_.login);
        for (std::size_t i = 0; i < question.waits.size(); ++i) {
            settle(question.waits[i], activity[i]);
        }
        const SessionActivity first = activity.front();
        if (first != SessionActivity::NoAnswer && first != SessionActivity::Busy) {
            return;
        }
        // The server could not be asked: every wait on it that had begun when the question went
        // out, due by now or not, takes the same answer rather than a question of its own.
        std::vector<Due> late;
        {
            const std::lock_guard lock(mutex_);
            late = dueSessions(question.server, question.waits, asked);
        }
        for (const Due& d : late) {
            settle(d, first);
        }
    }

    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (stopping_) {
                return;
            }
            if (questionsHeld > 0) {
                continue;
            }
            const std::vector<Question> questions = byServer(dueSessions());
            lock.unlock();
            for (const Question& q : questions) {
                ask(q);
            }
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::weak_ptr<WatchedSession>> sessions_;
    bool stopping_ = false;
    std::thread thread_;
};

SessionQuestionsHeld::SessionQuestionsHeld() {
    ++questionsHeld;
}

SessionQuestionsHeld::~SessionQuestionsHeld() {
    --questionsHeld;
}

std::uint64_t watchQuestionsSettled() {
    return answered;
}

std::shared_ptr<WatchedSession> watchSession(int socket, std::string connectionString,
                                             const ConnectionTimeouts& timeouts) {
    auto session = std::make_shared<WatchedSession>(socket, std::move(connectionString), timeouts);
    SessionWatch::instance().add(session);
    return session;
}

} // namespace rt::data::odbc
