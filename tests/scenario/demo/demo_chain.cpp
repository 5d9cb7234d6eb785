#include "demo_windows.h"
#include "runtime/core/fixed_text.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/window.h"

#include <functional>
#include <string>

namespace demo {

using namespace rt::ui;

namespace {

// A window called on its caller's thread: "&U redu" answers 1 in GLOBALRESPONSE, closing it
// otherwise answers 2. "&Novi" (when given) starts `onNew` on a thread of its own.
void calledWindow(const std::string& caption, const std::function<void()>& onNew) {
    rt::GLOBALRESPONSE = 2;
    Window w(caption, {20, 20, 120, 60}, WindowKind::Dialog);
    auto& ok = w.button("&U redu");
    Control* fresh = onNew ? &w.button("&Novi") : nullptr;
    while (auto event = w.nextEvent()) {
        if (event->kind != EventKind::Accepted) {
            continue;
        }
        if (event->control == ok.id()) {
            rt::GLOBALRESPONSE = 1;
            break;
        }
        if (fresh != nullptr && event->control == fresh->id()) {
            rt::startThread(onNew, 25000);
        }
    }
}

// A window whose "&Pozovi" calls `callee` on the same thread and shows its answer.
void callingWindow(const std::string& caption, const std::function<void()>& callee) {
    rt::String<20> answer;
    Window w(caption, {0, 0, 150, 80}, WindowKind::MdiChild);
    auto& call = w.button("&Pozovi");
    w.string("").setEquate("?ODGOVOR").use(bind(answer, "ODGOVOR"));
    while (auto event = w.nextEvent()) {
        if (event->kind == EventKind::Accepted && event->control == call.id()) {
            callee();
            answer = "Odgovor: " + rt::numberText(rt::GLOBALRESPONSE);
        }
    }
}

} // namespace

void chainA() {
    callingWindow("Lanac A", [] { calledWindow("Lanac A2", chainB); });
}

void chainB() {
    callingWindow("Lanac B", [] { calledWindow("Lanac B2", {}); });
}

} // namespace demo
