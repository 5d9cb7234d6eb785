#include "services/desktop/enter_by_tab.h"

#include "runtime/ui/keys.h"

#include <algorithm>

namespace key = rt::ui::key;
using rt::ui::ControlKind;

ENTERBYTABCLASS::ENTERBYTABCLASS()
    : EXCLUDEDCONTROL(std::make_unique<rt::Queue<EXCLUDEDCONTROLENTRY>>()),
      NEXTTABSTOPCONTROLQ(std::make_unique<rt::Queue<NEXTTABSTOPENTRY>>()) {}

ENTERBYTABCLASS::~ENTERBYTABCLASS() {
    EXCLUDEDCONTROL->free();
    NEXTTABSTOPCONTROLQ->free();
}

// The queues are searched without touching their buffers or the thread's error state, which
// the window procedure may be about to report.
bool ENTERBYTABCLASS::excluded(int control) const {
    return std::any_of(
        EXCLUDEDCONTROL->begin(), EXCLUDEDCONTROL->end(),
        [control](const EXCLUDEDCONTROLENTRY& entry) { return entry.CT == control; });
}

const NEXTTABSTOPENTRY* ENTERBYTABCLASS::overrideFrom(int control) const {
    const auto found =
        std::find_if(NEXTTABSTOPCONTROLQ->begin(), NEXTTABSTOPCONTROLQ->end(),
                     [control](const NEXTTABSTOPENTRY& entry) { return entry.CT == control; });
    return found == NEXTTABSTOPCONTROLQ->end() ? nullptr : &*found;
}

const NEXTTABSTOPENTRY* ENTERBYTABCLASS::overrideTo(int control) const {
    const auto found =
        std::find_if(NEXTTABSTOPCONTROLQ->begin(), NEXTTABSTOPCONTROLQ->end(),
                     [control](const NEXTTABSTOPENTRY& entry) { return entry.NEXTCT == control; });
    return found == NEXTTABSTOPCONTROLQ->end() ? nullptr : &*found;
}

void ENTERBYTABCLASS::alertByKind(rt::ui::Control& control, bool leaveArrowsToLists) {
    switch (control.kind()) {
    case ControlKind::Text:
        control.alert(key::enter);
        if (control.state().singleLine) {
            control.alert(key::down).alert(key::up);
        }
        break;
    case ControlKind::Spin:
    case ControlKind::Combo:
        control.alert(key::enter);
        break;
    case ControlKind::Entry:
        control.alert(key::down).alert(key::enter).alert(key::up);
        break;
    case ControlKind::List:
    case ControlKind::DropList:
        control.alert(key::enter);
        if (!leaveArrowsToLists) {
            control.alert(key::right).alert(key::left);
        }
        break;
    case ControlKind::Button:
        control.alert(key::up).alert(key::down).alert(key::right).alert(key::left);
        break;
    case ControlKind::Radio:
        control.alert(key::enter);
        break;
    case ControlKind::Check:
        control.alert(key::enter)
            .alert(key::up)
            .alert(key::down)
            .alert(key::right)
            .alert(key::left);
        break;
    default:
        break;
    }
}

void ENTERBYTABCLASS::INIT(std::uint8_t pomitlistbox) {
    window_ = rt::ui::Window::target();
    if (window_ == nullptr) {
        return;
    }
    for (const int id : window_->controlIds()) {
        if (excluded(id)) {
            continue;
        }
        rt::ui::Control& control = window_->control(id);
        alertByKind(control, pomitlistbox != 0);
        if (const auto* entry = overrideFrom(id)) {
            control.alert(key::tab);
            if (rt::ui::Control* next = window_->find(entry->NEXTCT)) {
                next->alert(key::shiftTab);
            }
        }
    }
    INITED = 1;
}

bool ENTERBYTABCLASS::TAKEEVENT() {
    if (INITED != 1 || window_ == nullptr) {
        return false;
    }
    const rt::ui::Event& event = window_->currentEvent();
    if (event.kind != rt::ui::EventKind::AlertKey || event.control == 0 ||
        excluded(event.control)) {
        return false;
    }
    rt::ui::Control* control = window_->find(event.control);
    if (control == nullptr || !control->alerted(event.key)) {
        return false;
    }
    switch (event.key) {
    case key::enter:
        if (control->kind() == ControlKind::Text && !control->state().singleLine) {
            PRESSKEY(key::shiftEnter);
            PRESSKEY(key::shiftShift);
        } else {
            PRESSKEY(key::tab);
        }
        return true;
    case key::down:
    case key::right:
        PRESSKEY(key::tab);
        return true;
    case key::up:
    case key::left:
        PRESSKEY(key::shiftTab);
        return true;
    case key::tab:
        if (const auto* entry = overrideFrom(event.control)) {
            window_->select(entry->NEXTCT);
        } else {
            window_->select(window_->tree().nextTabStop(event.control, true));
        }
        return true;
    case key::shiftTab:
        if (const auto* entry = overrideTo(event.control)) {
            window_->select(entry->CT);
        } else {
            window_->select(window_->tree().nextTabStop(event.control, false));
        }
        return true;
    default:
        return false;
    }
}

void ENTERBYTABCLASS::PRESSKEY(std::int32_t k) {
    if (window_ != nullptr) {
        window_->pressKey(k);
    }
}
