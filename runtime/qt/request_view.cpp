/*
 * Answers a pending request at most once: the answered flag is set first, the widget is hidden and
 * deleted later, the answer goes into the request's event queue, and the host is told last.
 */
#include "runtime/qt/request_view.h"

#include "runtime/qt/gui_host.h"
#include "runtime/ui/thread_events.h"

namespace rt::qt {

RequestView::RequestView(GuiHost& host, rt::ui::Request request)
    : host_(host), request_(std::move(request)) {}

RequestView::~RequestView() = default;

void RequestView::answer(rt::ui::Answer answer) {
    if (answered_) {
        return;
    }
    answered_ = true;
    if (QWidget* shown = widget()) {
        shown->hide();
        shown->deleteLater();
    }
    host_.countPost();
    request_.events->answer(request_.id, std::move(answer));
    host_.requestAnswered(request_.id); // last: the view goes soon after
}

} // namespace rt::qt
