/*
 * Resolves a program's picture or icon name to a file: the path is tried as given, then each part
 * is matched in turn against folder entries ignoring case. loadPicture also accepts names the
 * picture store holds in memory, decoding their bytes instead of reading a file.
 */
#include "runtime/qt/qt_images.h"

#include "runtime/qt/qt_text.h"
#include "runtime/ui/picture_store.h"

#include <QDir>
#include <QFileInfo>

namespace rt::qt {

namespace {

// A file of the folder whose name equals `name` but for case.
QString caseless(const QDir& folder, const QString& name) {
    const auto entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder.filePath(entry);
        }
    }
    return {};
}

} // namespace

QString findPictureFile(std::string_view name) {
    QString path = toQt(name).trimmed();
    // Backslashes become slashes so names written with backslashes split into parts like native
    // paths.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) {
        return {};
    }
    if (QFileInfo(path).isFile()) {
        return path;
    }
    // Folder by folder, each part found without regard to case.
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QDir folder = absolute ? QDir::root() : QDir::current();
    const auto parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part must match an entry of the folder reached so far; one miss ends the search
        // with an empty path.
        found = caseless(folder, parts[i]);
        if (found.isEmpty()) {
            return {};
        }
        if (i + 1 < parts.size()) {
            folder = QDir(found);
        }
    }
    // The last part may have matched a folder, which is no picture file.
    return QFileInfo(found).isFile() ? found : QString{};
}

QPixmap loadPicture(std::string_view name) {
    if (rt::ui::isStoredPictureName(name)) { // a picture held in memory by the program
        QPixmap picture;
        if (const auto bytes = rt::ui::storedPicture(name)) {
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                 static_cast<uint>(bytes->size()));
        }
        return picture;
    }
    const QString path = findPictureFile(name);
    return path.isEmpty() ? QPixmap{} : QPixmap(path);
}

QIcon loadIcon(std::string_view name) {
    const QString path = findPictureFile(name);
    return path.isEmpty() ? QIcon{} : QIcon(path);
}

} // namespace rt::qt
