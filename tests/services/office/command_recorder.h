#pragma once

// A window whose OLE container control (number 7) is bound to a fake application, and the
// record of what the office classes hand the control: "R name" for a read, "W name=value"
// for a write, "C identifier" for a create, "L locale" and "D" for a deactivate.

#include "runtime/automation/ole_container.h"
#include "test_servers.h"

#include <memory>
#include <string>
#include <vector>

struct CommandRecorder {
    static constexpr std::int32_t control = 7;

    rt::automation::ServerRegistry registry;
    std::shared_ptr<automation_test::FakeApplication> fake =
        std::make_shared<automation_test::FakeApplication>();
    automation_test::TestWindow window{registry};
    rt::automation::OleContainer& container = window.addContainer(control);
    std::vector<std::string> traffic;

    CommandRecorder() {
        for (const char* id : {"Excel.Application", "Word.Application"}) {
            registry.add(
                id, [fake = fake] { return std::make_unique<automation_test::FakeServer>(fake); });
        }
        container.setObserver([this](const rt::automation::OleContainer::Traffic& item) {
            using Kind = rt::automation::OleContainer::Traffic::Kind;
            switch (item.kind) {
            case Kind::create:
                traffic.push_back("C " + item.name);
                break;
            case Kind::locale:
                traffic.push_back("L " + item.value);
                break;
            case Kind::read:
                traffic.push_back("R " + item.name);
                break;
            case Kind::write:
                traffic.push_back("W " + item.name + "=" + item.value);
                break;
            case Kind::deactivate:
                traffic.push_back("D");
                break;
            }
        });
    }

    // Binds an object to the control without INIT and starts the fake application.
    template <typename Office>
    void bind(Office& office) {
        office.WINDOW = &window;
        office.CONTROL = control;
        container.setCreate("Excel.Application");
        traffic.clear();
    }
};
