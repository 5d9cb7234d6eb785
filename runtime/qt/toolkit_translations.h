#pragma once

// The toolkit's own texts in Croatian: the standard buttons of message boxes ("Da", "Ne",
// "U redu", "Odustani") and the standard dialogs (the file dialog). Texts that the program
// gives itself are not touched.

class QCoreApplication;

namespace rt::qt {

// Installs the toolkit's Croatian translations into the application; false when they are not
// installed on this machine (the toolkit's English texts then stay).
bool loadToolkitTranslations(QCoreApplication& application);

} // namespace rt::qt
