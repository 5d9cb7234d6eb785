#pragma once

// An open message box, pop-up menu or standard dialog on the GUI thread. It answers the
// waiting thread once, through the request's event queue, and then goes.

#include "runtime/ui/requests.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace rt::qt {

class GuiHost;

class RequestView {
public:
    RequestView(GuiHost& host, rt::ui::Request request);
    virtual ~RequestView();
    RequestView(const RequestView&) = delete;
    RequestView& operator=(const RequestView&) = delete;

    const rt::ui::Request& request() const noexcept { return request_; }
    rt::ui::RequestId id() const noexcept { return request_.id; }
    bool answered() const noexcept { return answered_; }

    // Shows the box, menu or dialog (never waiting for it).
    virtual void open(QWidget* parent) = 0;
    virtual QWidget* widget() const = 0;

    // Sends the answer to the waiting thread and closes the widget; later calls do nothing.
    void answer(rt::ui::Answer answer);

protected:
    GuiHost& host() const noexcept { return host_; }

private:
    GuiHost& host_;
    rt::ui::Request request_;
    bool answered_ = false;
};

std::unique_ptr<RequestView> makeRequestView(GuiHost& host, rt::ui::Request request);

} // namespace rt::qt
