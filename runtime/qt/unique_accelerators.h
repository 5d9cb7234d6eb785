#pragma once

// Accelerators of a toolkit dialog (the printer set-up, whose translated captions share
// letters: three of them Alt+I) made unique in it: a letter that an earlier caption holds
// moves, in a later one, to another letter of that caption that no caption holds, or the
// later caption loses its accelerator. Only the toolkit's own dialogs are touched: the
// program's windows keep the captions they were given.

#include <QString>
#include <vector>

class QWidget;

namespace rt::qt {

// The captions ("&" before the accelerator, "&&" a shown "&") with their accelerators made
// unique, in the same order.
std::vector<QString> withUniqueAccelerators(const std::vector<QString>& captions);

// The same for the buttons, group boxes and labels with a buddy of a dialog, in the order
// they were made.
void makeAcceleratorsUnique(QWidget& dialog);

} // namespace rt::qt
