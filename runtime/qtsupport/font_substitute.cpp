/*
 * Maps a Windows font face named by a layout or setting to an installed family, and a Windows font
 * weight to a Qt weight. The face is trimmed, lower-cased, its inner blanks collapsed and one
 * character-set suffix cut off, then compared with a fixed table. A face outside the table is kept
 * only when Qt's font database knows it; any other face falls back to Liberation Sans.
 */
#include "runtime/qtsupport/font_substitute.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>

namespace rt::qtsupport {

namespace {

struct Substitute {
    // Matched by exact equality against the lower-cased, simplified key, so entries must be
    // written in lower case.
    QLatin1StringView face; // lower case
    QLatin1StringView family;
};

constexpr QLatin1StringView liberationSans{"Liberation Sans"};

constexpr std::array substitutes{
    Substitute{QLatin1StringView{"arial"}, liberationSans},
    Substitute{QLatin1StringView{"helvetica"}, liberationSans},
    Substitute{QLatin1StringView{"ms sans serif"}, liberationSans},
    Substitute{QLatin1StringView{"microsoft sans serif"}, liberationSans},
    Substitute{QLatin1StringView{"ms shell dlg"}, liberationSans},
    Substitute{QLatin1StringView{"ms shell dlg 2"}, liberationSans},
    Substitute{QLatin1StringView{"system"}, liberationSans},
    Substitute{QLatin1StringView{"arial narrow"}, QLatin1StringView{"Liberation Sans Narrow"}},
    Substitute{QLatin1StringView{"times new roman"}, QLatin1StringView{"Liberation Serif"}},
    Substitute{QLatin1StringView{"times"}, QLatin1StringView{"Liberation Serif"}},
    Substitute{QLatin1StringView{"ms serif"}, QLatin1StringView{"Liberation Serif"}},
    Substitute{QLatin1StringView{"courier new"}, QLatin1StringView{"Liberation Mono"}},
    Substitute{QLatin1StringView{"courier"}, QLatin1StringView{"Liberation Mono"}},
    Substitute{QLatin1StringView{"lucida console"}, QLatin1StringView{"Liberation Mono"}},
    Substitute{QLatin1StringView{"fixedsys"}, QLatin1StringView{"Liberation Mono"}},
    Substitute{QLatin1StringView{"verdana"}, QLatin1StringView{"DejaVu Sans"}},
    Substitute{QLatin1StringView{"tahoma"}, QLatin1StringView{"DejaVu Sans"}},
};

// Windows names the same face once per character set: "Arial CE", "Arial Baltic", ...
constexpr std::array charsetSuffixes{
    QLatin1StringView{" ce"},       QLatin1StringView{" cyr"},
    QLatin1StringView{" baltic"},   QLatin1StringView{" greek"},
    QLatin1StringView{" tur"},      QLatin1StringView{" (hebrew)"},
    QLatin1StringView{" (arabic)"}, QLatin1StringView{" (vietnamese)"},
};

// Cuts at most one suffix, the first in the list that the face ends with, then trims what is left:
// "arial ce" gives "arial".
QString withoutCharsetSuffix(QString face) {
    for (const auto suffix : charsetSuffixes) {
        if (face.endsWith(suffix)) {
            face.chop(suffix.size());
            return face.trimmed();
        }
    }
    return face;
}

} // namespace

QString substituteFontFamily(QStringView face) {
    // Keeps the original case, since this text is what the font database is asked about and what
    // is returned.
    const QString trimmed = face.trimmed().toString();
    const QString key = withoutCharsetSuffix(trimmed.toLower().simplified());
    // A blank face gives an empty key and falls back at once.
    if (key.isEmpty()) {
        return liberationSans;
    }
    const auto found = std::find_if(substitutes.begin(), substitutes.end(),
                                    [&](const Substitute& s) { return s.face == key; });
    if (found != substitutes.end()) {
        return found->family;
    }
    // QFontDatabase needs an application object; without one the check is skipped. The check uses
    // the face with any suffix still on, so an unlisted "Foo CE" must be installed under that full
    // name.
    if (QGuiApplication::instance() != nullptr && QFontDatabase::hasFamily(trimmed)) {
        return trimmed;
    }
    return liberationSans;
}

QFont::Weight fontWeight(int windowsWeight) noexcept {
    // Qt's weights use the same 100 to 900 scale, so a Windows weight such as 700 passes through
    // as Bold once clamped.
    if (windowsWeight == 0) {
        return QFont::Normal;
    }
    return static_cast<QFont::Weight>(std::clamp(windowsWeight, 1, 1000));
}

} // namespace rt::qtsupport
