#pragma once

// How the program's push buttons are drawn: as the toolkit's style draws them, except that a
// default button shows whether it has the keyboard focus. The style draws a default button
// with the same coloured outline that marks the focus on any other button, so a person could
// not see the focus arrive on it (Enter in a password moves the focus on to the window's
// default button). A default button without the focus is drawn with a dark outline instead;
// with the focus it shows the focus outline, as every button does.

namespace rt::qt {

// Puts the program's button drawing over the application's style; once the application
// exists.
void useProgramButtonStyle();

} // namespace rt::qt
