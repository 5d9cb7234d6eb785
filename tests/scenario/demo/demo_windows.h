#pragma once

// The demonstration program "demo" of the scenario runner: a frame whose menu opens a form
// with every kind of control, a list in immediate mode and a chain of modal windows across
// two threads. Its windows are the scenario runner's own fixtures.

namespace demo {

void frame();      // the program's first procedure
void form();       // "Obrazac"
void numberList(); // "Popis brojeva"
void chainA();     // "Lanac A", which calls "Lanac A2" on its thread
void chainB();     // "Lanac B", started by "Lanac A2" on a thread of its own

} // namespace demo
