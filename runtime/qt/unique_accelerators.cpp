/*
 * Gives each caption of a dialog its own accelerator letter. withUniqueAccelerators makes two
 * passes over the captions. The first records every letter any caption marks. In the second, the
 * first caption to mark a letter keeps it, and a later one moves to an unrecorded letter of its
 * own text or loses its mark. makeAcceleratorsUnique pairs the texts of the dialog's buttons,
 * group boxes and buddied labels with setters, runs them through that function and writes back
 * only the texts that changed.
 */
#include "runtime/qt/unique_accelerators.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <set>

namespace rt::qt {

namespace {

// The place of the accelerator's "&" in the caption; -1 when none.
qsizetype acceleratorAt(const QString& caption) {
    // Stopping at i + 1 means a '&' in the last place marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] == u'&') {
                // Both characters of a shown "&&" are stepped over, so "A&&&B" gives 3, the '&'
                // before B.
                ++i;
                continue;
            }
            return i;
        }
    }
    return -1;
}

} // namespace

std::vector<QString> withUniqueAccelerators(const std::vector<QString>& captions) {
    // Every marked letter, duplicates included, so that a moved accelerator never takes a letter
    // some caption already marks.
    std::set<QChar> taken;
    for (const QString& caption : captions) {
        const qsizetype at = acceleratorAt(caption);
        if (at >= 0) {
            taken.insert(caption[at + 1].toLower());
        }
    }
    // These are letters granted in this pass; the first caption to mark a letter keeps it.
    std::set<QChar> held;
    std::vector<QString> result;
    for (QString caption : captions) {
        const qsizetype at = acceleratorAt(caption);
        if (at >= 0) {
            const QChar letter = caption[at + 1].toLower();
            if (held.insert(letter).second) {
                result.push_back(caption);
                continue;
            }
            caption.remove(at, 1);
            // Another letter of the caption that no caption holds.
            for (qsizetype i = 0; i < caption.size(); ++i) {
                const QChar other = caption[i].toLower();
                // This steps over a shown "&&" pair so neither '&' becomes a mark.
                if (caption[i] == u'&') {
                    ++i;
                    continue;
                }
                if (other.isLetter() && !taken.contains(other)) {
                    // The letter goes in both sets so no later moved caption picks the same one.
                    taken.insert(other);
                    held.insert(other);
                    caption.insert(i, u'&');
                    break;
                }
            }
        }
        // Captions without a mark and those that found no free letter also land here, the latter
        // now unmarked.
        result.push_back(caption);
    }
    return result;
}

void makeAcceleratorsUnique(QWidget& dialog) {
    struct Caption {
        QString text;
        std::function<void(const QString&)> set;
    };
    std::vector<Caption> found;
    // The order of findChildren decides which of two widgets keeps a shared letter.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            found.push_back({button->text(), [button](const QString& t) { button->setText(t); }});
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            found.push_back({group->title(), [group](const QString& t) { group->setTitle(t); }});
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) {
            found.push_back({label->text(), [label](const QString& t) { label->setText(t); }});
        }
    }
    std::vector<QString> texts;
    for (const Caption& caption : found) {
        texts.push_back(caption.text);
    }
    const auto unique = withUniqueAccelerators(texts);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (unique[i] != found[i].text) {
            found[i].set(unique[i]);
        }
    }
}

} // namespace rt::qt
