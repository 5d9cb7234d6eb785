#pragma once

// A window's own letters against the frame's menu bar, as a person presses Alt with one of
// them: the letters that the frame's menu bar holds, the letters that a window's own controls
// hold where a person reaches them, and what one press of Alt with a letter did. A press
// passes when the frame's menu neither opened nor acted and one of the window's own holders of
// the letter took it (a button pressed or given the keyboard, a prompt's control or a
// frame's control given the keyboard, a tab chosen). On the GUI thread of the Qt backend.

#include "runtime/ui/event.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt::qt {
class GuiHost;
} // namespace rt::qt

namespace app_qt {

struct LetterHolder; // a control of a window that holds a letter

// The letters (upper case) of the shown, usable entries of the frame's menu bar; none when
// no frame is open.
std::set<char> frameMenuLetters(const rt::qt::GuiHost& host);

// The letters (upper case) that the window's own shown, usable controls hold: buttons, check
// boxes, radios, prompts of a control, group frames, and the tabs of a shown sheet.
std::set<char> ownLetters(const rt::qt::GuiHost& host, rt::ui::WindowId window);

// Watches, from its making to its end, what a press of Alt with `letter` in the window does.
class LetterPress {
public:
    LetterPress(rt::qt::GuiHost& host, rt::ui::WindowId window, char letter);
    ~LetterPress();
    LetterPress(const LetterPress&) = delete;
    LetterPress& operator=(const LetterPress&) = delete;

    // What went wrong with the press, "" when the window's own holder took the letter and
    // the frame's menu did nothing.
    std::string fault() const;

    // The frame's menu that the press left open, if any (to close it by a key).
    static QWidget* openFrameMenu(const rt::qt::GuiHost& host);

private:
    bool holderTookIt() const;

    std::vector<LetterHolder> holders_;
    std::shared_ptr<int> pressed_ = std::make_shared<int>(0);    // holders' buttons pressed
    std::shared_ptr<int> frameActed_ = std::make_shared<int>(0); // frame menus shown, items run
    std::vector<QMetaObject::Connection> connections_;
    const rt::qt::GuiHost& host_;
    char letter_;
};

} // namespace app_qt
