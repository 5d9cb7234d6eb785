#include "runtime/qt/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace rt::qt {

bool loadToolkitTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application); // the application owns it
    if (!translator->load(QStringLiteral("qtbase_hr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace rt::qt
