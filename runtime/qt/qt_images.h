#pragma once

// Pictures and icons named by the program ("VUZ.jpg", "VUZ.ico"): files in the current
// folder or below it, found without regard to the case of the name.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string_view>

namespace rt::qt {

// The path of the file that a name stands for; empty when there is none.
QString findPictureFile(std::string_view name);

QPixmap loadPicture(std::string_view name);
QIcon loadIcon(std::string_view name);

} // namespace rt::qt
