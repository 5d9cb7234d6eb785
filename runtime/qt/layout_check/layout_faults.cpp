/*
 * Gathers every layout fault of a shown window into one list of lines. layoutFaults builds a tree
 * of the window's controls by id. For each control that shows, it checks its place against the
 * client and its group, and whether its box cuts its text, caption, group title, tabs or column
 * headers. It then compares texts with each other and groups with the controls outside them. Last,
 * it appends the title, crowding, touching, value and contrast checks. All of these only read
 * widget sizes, fonts and styles, so the window must be laid out first.
 */
#include "runtime/qt/layout_check/layout_faults.h"

#include "runtime/qt/caption_width.h"
#include "runtime/qt/column_fit.h"
#include "runtime/qt/control_view.h"
#include "runtime/qt/layout_check/contrast_faults.h"
#include "runtime/qt/layout_check/crowding_faults.h"
#include "runtime/qt/layout_check/fault_names.h"
#include "runtime/qt/layout_check/title_faults.h"
#include "runtime/qt/layout_check/touching_faults.h"
#include "runtime/qt/layout_check/value_faults.h"
#include "runtime/qt/qt_text.h"
#include "runtime/qt/window_view.h"
#include "runtime/ui/control_tree.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <map>

namespace rt::qt {

namespace {

using rt::ui::ControlKind;

// Groups may meet at their borders: rounding puts a pixel or two in common.
constexpr int touching = 2;

// A widget counts as shown when it exists, is visible relative to the client and has a nonzero
// width and height; the null test here spares callers their own.
bool shows(const QWidget* widget, const QWidget* client) {
    return widget != nullptr && widget->isVisibleTo(client) && widget->width() > 0 &&
           widget->height() > 0;
}

// Only option and group boxes are treated as frames by checkGroupOverOthers.
bool frames(ControlKind kind) {
    return kind == ControlKind::Option || kind == ControlKind::Group;
}

// A text of a label broken into lines (a box of two lines or more) whose lines its box cannot
// hold.
void checkWrappedLabel(const QLabel& label, const std::string& name,
                       std::vector<std::string>& faults) {
    // contentsRect leaves out the label's frame and margins, so the lines are fitted to the room
    // the text really has.
    const QRect room = label.contentsRect();
    // Bounding the text by the content width and an unlimited height lets TextWordWrap break it
    // freely; the resulting height is what the lines need.
    const int needed = label.fontMetrics()
                           .boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX),
                                         Qt::TextWordWrap, label.text())
                           .height();
    if (needed > room.height()) {
        faults.push_back(name + ": the text's lines need " + std::to_string(needed) +
                         " px, the box holds " + std::to_string(room.height()));
    }
}

// A text of one line in a label (a prompt or a shown string) that its box cuts.
void checkLabel(const QLabel& label, const std::string& name, std::vector<std::string>& faults) {
    // Empty texts draw nothing, and texts with explicit line breaks are not measured here at all.
    if (label.text().isEmpty() || label.text().contains(u'\n')) {
        return;
    }
    if (label.wordWrap()) {
        checkWrappedLabel(label, name, faults);
        return;
    }
    // Width and height are checked separately, so a label that is both too narrow and too short
    // yields two lines.
    const int needed = captionWidth(label);
    if (needed > label.width()) {
        faults.push_back(name + ": the text needs " + std::to_string(needed) + " px, the box is " +
                         std::to_string(label.width()));
    }
    // One line's height at the label's font must fit in the box height.
    if (label.fontMetrics().height() > label.height()) {
        faults.push_back(name + ": the text is " + std::to_string(label.fontMetrics().height()) +
                         " px high, the box " + std::to_string(label.height()));
    }
}

void checkCaption(const QWidget& widget, const std::string& name,
                  std::vector<std::string>& faults) {
    const int needed = captionWidth(widget);
    if (needed > widget.width()) {
        faults.push_back(name + ": the caption needs " + std::to_string(needed) +
                         " px, the box is " + std::to_string(widget.width()));
    }
}

void checkGroupTitle(const QGroupBox& box, const std::string& name,
                     std::vector<std::string>& faults) {
    if (box.title().isEmpty()) {
        return;
    }
    // The title's advance plus two average character widths of room; a 60 px title at a 6 px
    // average width needs 72 px.
    const int needed =
        box.fontMetrics().horizontalAdvance(box.title()) + box.fontMetrics().averageCharWidth() * 2;
    if (needed > box.width()) {
        faults.push_back(name + ": the title needs " + std::to_string(needed) + " px, the box is " +
                         std::to_string(box.width()));
    }
}

void checkTabs(const QWidget& sheet, const std::string& name, std::vector<std::string>& faults) {
    // Every tab bar inside the sheet is checked, including the bars of nested sheets, all under
    // the sheet's name.
    for (const QTabBar* bar : sheet.findChildren<QTabBar*>()) {
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) {
                continue;
            }
            QString text = bar->tabText(i);
            // Mnemonic ampersands are not drawn, so they are removed before measuring; the fault
            // line also quotes the stripped text.
            text.remove(u'&');
            // Half the style's horizontal tab padding is added: with a padding of 24, a tab whose
            // text is 50 px wide needs 62.
            const int needed = bar->fontMetrics().horizontalAdvance(text) + padding / 2;
            if (needed > bar->tabRect(i).width()) {
                faults.push_back(name + ": the tab \"" + text.toStdString() + "\" needs " +
                                 std::to_string(needed) + " px, it is " +
                                 std::to_string(bar->tabRect(i).width()));
            }
        }
    }
}

void checkHeaders(const QWidget& list, const std::string& name, std::vector<std::string>& faults) {
    for (const QTableView* table : list.findChildren<QTableView*>()) {
        const QHeaderView* header = table->horizontalHeader();
        // Tables hidden within the list, with a hidden or missing header, or with no model have no
        // header texts to measure.
        if (!table->isVisibleTo(&list) || header == nullptr || header->isHidden() ||
            table->model() == nullptr) {
            continue;
        }
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < header->count(); ++column) {
            // Hidden or zero-width columns draw no header, and blank header texts are skipped
            // below.
            if (header->isSectionHidden(column) || header->sectionSize(column) <= 0) {
                continue;
            }
            const QString text =
                table->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) {
                continue;
            }
            // The header margin counts on both sides, so a 40 px text with a 4 px margin needs a
            // 48 px section.
            const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (needed > header->sectionSize(column)) {
                faults.push_back(name + ": the column \"" + text.toStdString() + "\" needs " +
                                 std::to_string(needed) + " px, it is " +
                                 std::to_string(header->sectionSize(column)));
            }
        }
        return; // a list's frozen columns repeat its own headers
    }
}

// A title cut by its bar, controls that run into each other, values cut by their fields.
void appendFurtherFaults(const WindowView& window, std::vector<std::string>& faults) {
    // A window that a person cannot widen must be wide enough for its title.
    const QWidget* top = window.props().resizable ? nullptr : window.root();
    // The five lists are built and appended in this order, so title faults come first and contrast
    // faults last; each check runs even when an earlier one found something.
    for (auto found :
         {top != nullptr ? titleFaults(*top) : std::vector<std::string>{}, crowdingFaults(window),
          touchingFaults(window), valueFaults(window), contrastFaults(window)}) {
        faults.insert(faults.end(), found.begin(), found.end());
    }
}

// The window's controls as a tree: which control holds which.
class ControlTreeOfViews {
public:
    // Controls are keyed by their id; a later control with the same id replaces an earlier one in
    // the map.
    explicit ControlTreeOfViews(const std::vector<ControlView*>& controls) {
        for (const ControlView* view : controls) {
            byId_[view->state().id] = view;
        }
    }

    // A parent id that is not among the controls gives null, which also ends the upward walk in
    // within.
    const ControlView* parentOf(const ControlView& view) const {
        const auto found = byId_.find(view.state().parent);
        return found == byId_.end() ? nullptr : found->second;
    }

    // Whether `inner` is `outer` or lies in it.
    bool within(const ControlView* inner, const ControlView& outer) const {
        // Follows parent links upward from inner until it meets outer or runs out of parents.
        for (const ControlView* v = inner; v != nullptr; v = parentOf(*v)) {
            if (v == &outer) {
                return true;
            }
        }
        return false;
    }

private:
    std::map<int, const ControlView*> byId_;
};

// A control that lies outside the window, or outside its group (or the sheet of its tab).
void checkPlace(const ControlView& view, const ControlTreeOfViews& tree, const QWidget& client,
                const std::string& name, std::vector<std::string>& faults) {
    const QRect place = view.widget()->geometry();
    // contains with a rectangle needs the whole place inside, so a control that sticks out one
    // pixel past the client's rect is reported.
    if (!client.rect().contains(place)) {
        faults.push_back(name + " lies outside the window: " + pixels(place) + " in " +
                         pixels(client.rect()));
    }
    const ControlView* parent = tree.parentOf(view);
    if (parent == nullptr) {
        return;
    }
    // A control whose parent is a tab is measured against the tab's own parent, not the tab.
    const ControlView* box =
        parent->state().kind == ControlKind::Tab ? tree.parentOf(*parent) : parent;
    // An absent or hidden box is not checked against.
    if (box != nullptr && shows(box->widget(), &client) &&
        !box->widget()->geometry().contains(place)) {
        faults.push_back(name + " lies outside its group " + nameOf(*box) + ": " + pixels(place) +
                         " in " + pixels(box->widget()->geometry()));
    }
}

// What the control shows that its box may cut, checked by its kind.
void checkShownText(const ControlView& view, const std::string& name,
                    std::vector<std::string>& faults) {
    const QWidget& widget = *view.widget();
    // Kinds without a case here have no text that this check measures.
    switch (view.state().kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
        // Prompts and strings are checked only when their widget is a label.
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            checkLabel(*label, name, faults);
        }
        break;
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        checkCaption(widget, name, faults);
        break;
    case ControlKind::Option:
    case ControlKind::Group:
        if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
            checkGroupTitle(*box, name, faults);
        }
        break;
    case ControlKind::Sheet:
        checkTabs(widget, name, faults);
        break;
    case ControlKind::List:
        checkHeaders(widget, name, faults);
        // A list also has its columns checked by checkColumnFit, using its list state.
        checkColumnFit(widget, view.state().list, name, faults);
        break;
    default:
        break;
    }
}

// Unlike the kind test in crowding_faults.cpp, this one also needs non-empty state text, so a
// button without a caption takes no part in the text-over-text check.
bool showsText(const ControlView& view) {
    switch (view.state().kind) {
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        return !view.state().text.empty();
    default:
        return false;
    }
}

// Two texts drawn one over the other.
void checkTextsOverEachOther(const std::vector<ControlView*>& controls, const QWidget& client,
                             std::vector<std::string>& faults) {
    std::vector<const ControlView*> texts;
    for (const ControlView* view : controls) {
        if (showsText(*view) && shows(view->widget(), &client)) {
            texts.push_back(view);
        }
    }
    // Each pair of shown texts is compared once; more than touching pixels in common on both axes
    // is reported.
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const QRect first = texts[a]->widget()->geometry();
            const QRect second = texts[b]->widget()->geometry();
            const QRect common = first.intersected(second);
            if (common.width() > touching && common.height() > touching) {
                faults.push_back(nameOf(*texts[a]) + " and " + nameOf(*texts[b]) +
                                 " are drawn one over the other: " + pixels(first) + " and " +
                                 pixels(second));
            }
        }
    }
}

// A group drawn over a control that is not in it (the next row of a form).
void checkGroupOverOthers(const ControlView& group, const std::vector<ControlView*>& controls,
                          const ControlTreeOfViews& tree, const QWidget& client,
                          std::vector<std::string>& faults) {
    const QRect box = group.widget()->geometry();
    for (const ControlView* other : controls) {
        // Controls inside the group, and any control that holds the group, are expected to overlap
        // it and are skipped, as are hidden ones.
        if (tree.within(other, group) || tree.within(&group, *other) ||
            !shows(other->widget(), &client)) {
            continue;
        }
        const QRect place = other->widget()->geometry();
        const QRect common = box.intersected(place);
        // Only a partial overlap is reported: a place wholly inside the group box, or one wholly
        // containing it, is not, so a non-member appears here only when it crosses the group's
        // edge.
        if (common.width() > touching && common.height() > touching && !box.contains(place) &&
            !place.contains(box)) {
            faults.push_back(nameOf(group) + " is drawn over " + nameOf(*other) + ": " +
                             pixels(box) + " and " + pixels(place));
        }
    }
}

} // namespace

std::vector<std::string> layoutFaults(const WindowView& window) {
    std::vector<std::string> faults;
    const QWidget* client = window.client();
    // Without a client nothing is checked, not even the checks appended at the end.
    if (client == nullptr) {
        return faults;
    }
    const auto controls = window.controlsInOrder();
    // The tree is built from the full list before the loop, because checkPlace looks up parents
    // that may come later in the order.
    const ControlTreeOfViews tree(controls);
    for (const ControlView* view : controls) {
        // Hidden controls get neither the place check nor the text check.
        if (shows(view->widget(), client)) {
            const std::string name = nameOf(*view);
            checkPlace(*view, tree, *client, name, faults);
            checkShownText(*view, name, faults);
        }
    }
    // Pairs of texts are compared here, because crowdingFaults skips them.
    checkTextsOverEachOther(controls, *client, faults);
    for (const ControlView* group : controls) {
        if (frames(group->state().kind) && shows(group->widget(), client)) {
            checkGroupOverOthers(*group, controls, tree, *client, faults);
        }
    }
    appendFurtherFaults(window, faults);
    return faults;
}

} // namespace rt::qt
