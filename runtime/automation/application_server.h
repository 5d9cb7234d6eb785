#pragma once

// The server of one of our applications: the state that the application's objects share,
// and its application object.

#include "runtime/automation/automation_server.h"
#include "runtime/automation/desktop_opener.h"

#include <memory>
#include <utility>

namespace rt::automation {

template <typename State>
class ApplicationServer : public AutomationServer {
public:
    using ApplicationMaker = DispatchPtr (*)(std::shared_ptr<State> state);

    DispatchPtr application() override { return application_; }
    void presentDocuments() override { state_->present(); }

    State& state() { return *state_; }

protected:
    ApplicationServer(DocumentOpener opener, ApplicationMaker makeApplication)
        : state_(std::make_shared<State>()) {
        state_->opener = std::move(opener);
        application_ = makeApplication(state_);
    }

private:
    std::shared_ptr<State> state_;
    DispatchPtr application_;
};

} // namespace rt::automation
