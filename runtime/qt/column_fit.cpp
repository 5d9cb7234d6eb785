#include "runtime/qt/column_fit.h"

#include "runtime/core/picture.h"
#include "runtime/core/widest_value.h"
#include "runtime/qt/qt_text.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace rt::qt {

namespace {

// The most characters of a column that holds numbers or codes: wider ones hold names.
constexpr int narrowColumn = 8;

// The room that a cell of the view keeps on each side of its text.
int textMargin(const QTableView& view) {
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// The width that the view's style gives `text` in a cell `columnWidth` wide: what a cell
// draws its text into, less the margins on either side.
int textRoom(const QTableView& view, int columnWidth, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.text = text;
    option.rect = QRect(0, 0, columnWidth, view.verticalHeader()->defaultSectionSize());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    const QRect area = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    return area.width() - 2 * textMargin(view);
}

std::string quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

} // namespace

std::optional<std::string> typicalValue(const rt::ui::ListColumn& column) {
    if (column.width <= 0) {
        return std::nullopt;
    }
    if (auto widest = widestValue(column.picture)) {
        return widest;
    }
    if (pictureKind(column.picture) != PictureKind::Text) {
        return std::nullopt;
    }
    // A list's width is in dialog units, four to an average character.
    const int characters = column.width / 4;
    if (characters < 1 || characters > narrowColumn) {
        return std::nullopt;
    }
    return std::string(static_cast<std::size_t>(characters), '9');
}

int cellWidthFor(const QTableView& view, const QString& text) {
    return view.fontMetrics().horizontalAdvance(text) + 2 * textMargin(view);
}

void checkColumnFit(const QWidget& listBox, const rt::ui::ListState& list, const std::string& name,
                    std::vector<std::string>& faults) {
    // The list's own table; a second one holds the frozen columns again.
    const auto tables = listBox.findChildren<QTableView*>();
    if (!tables.isEmpty() && tables.first()->isVisibleTo(&listBox)) {
        checkColumnFit(*tables.first(), list, name, faults);
    }
}

void checkColumnFit(const QTableView& view, const rt::ui::ListState& list, const std::string& name,
                    std::vector<std::string>& faults) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return;
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        if (view.isColumnHidden(column) || view.columnWidth(column) <= 0 ||
            (index < list.columns.size() && list.columns[index].tree)) {
            continue;
        }
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const std::string where = name + ": the column " + std::to_string(column + 1) + " " +
                                  quoted(title) + " (" + std::to_string(view.columnWidth(column)) +
                                  " px)";
        const auto cuts = [&](const QString& text) {
            return view.fontMetrics().horizontalAdvance(text) >
                   textRoom(view, view.columnWidth(column), text);
        };
        if (index < list.columns.size()) {
            const auto& declared = list.columns[index];
            const auto typical = typicalValue(declared);
            if (typical && cuts(toQt(*typical))) {
                faults.push_back(where + " cuts its typical value " + quoted(toQt(*typical)) +
                                 " (picture \"" + declared.picture + "\", " +
                                 std::to_string(declared.width) + " units)");
            }
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->data(model->index(row, column)).toString();
            if (cuts(text)) {
                faults.push_back(where + " cuts the text of row " + std::to_string(row + 1) + ", " +
                                 quoted(text));
                break;
            }
        }
    }
}

} // namespace rt::qt
