#include "runtime/qt/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <string_view>

namespace rt::qt {

namespace {

// Texts of the toolkit's Croatian translation that read wrong, mended: asked before that
// translation, every other text falls through to it.
class MendedTranslations final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        static_cast<void>(disambiguation);
        static_cast<void>(n);
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        for (const auto& mended : mendedTexts) {
            if (mended.context == context && mended.source == sourceText) {
                return QString::fromUtf8(mended.text.data(),
                                         static_cast<qsizetype>(mended.text.size()));
            }
        }
        return {};
    }

    bool isEmpty() const override { return false; }

private:
    struct Mended {
        std::string_view context;
        std::string_view source;
        std::string_view text; // UTF-8
    };
    static constexpr std::array mendedTexts{
        Mended{"QPrintDialog", "Local file", "Lokalna datoteka"},
    };
};

} // namespace

bool loadToolkitTranslations(QCoreApplication& application) {
    // Dates, sizes and kinds of files in the standard dialogs in Croatian ("14. pro 2026.",
    // not "14 Dec 2026"), whatever language the desktop's session set.
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    auto* translator = new QTranslator(&application); // the application owns it
    if (!translator->load(QStringLiteral("qtbase_hr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // The last installed is asked first: the mended texts before the toolkit's own.
    return QCoreApplication::installTranslator(translator) &&
           QCoreApplication::installTranslator(new MendedTranslations(&application));
}

} // namespace rt::qt
