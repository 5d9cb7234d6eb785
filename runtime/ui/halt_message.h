#pragma once

// Shows the final message of a program that halts (rt::halt) in a message box on the halting
// thread; the program ends when the user has read it.

namespace rt::ui {

void showHaltMessagesInMessageBox();

} // namespace rt::ui
