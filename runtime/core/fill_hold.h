#pragma once

// A test's hold on the fills that windows run between their events (a long list read while
// it is shown). Once a fill has read the number of rows held at, it reads no more and its
// window goes on answering the person; releasing the hold lets every held fill go on. No
// hold is set outside tests: a fill then reads as many rows as it asks for.

#include <cstddef>
#include <functional>

namespace rt {

// Fills stop after `rows` rows (counted from each fill's start) until released.
void holdFillsForTests(std::size_t rows);
// Lets every held fill go on and sets no new hold.
void releaseFillsForTests();

// For a fill that has read `done` rows and wants `wanted` more: how many it may read now.
// 0 means it is held; `wake` is then called once, on the releasing thread, when it may go on.
std::size_t fillRowsAllowed(std::size_t done, std::size_t wanted, std::function<void()> wake);

} // namespace rt
