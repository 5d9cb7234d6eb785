#include "runtime/qt/column_fit.h"

#include "runtime/core/picture.h"
#include "runtime/core/widest_value.h"
#include "runtime/qt/qt_text.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <cmath>

namespace rt::qt {

namespace {

// The most characters of a column that holds numbers or codes: wider ones hold names.
constexpr int narrowColumn = 8;

// The room that a cell of the view keeps on each side of its text.
int textMargin(const QTableView& view) {
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// What a cell `columnWidth` wide has for its text: the cell less the margins either side.
int textRoom(const QTableView& view, int columnWidth) {
    return columnWidth - 2 * textMargin(view);
}

// The width of `text` at the view's font, to the pixel that its last letter reaches.
int textWidth(const QTableView& view, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(text)));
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
    // A pixel more than the letters reach: the cell lays its text out at fractions of pixels.
    return textWidth(view, text) + 1 + 2 * textMargin(view);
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
            return textWidth(view, text) > textRoom(view, view.columnWidth(column));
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
                                 quoted(text) + " (" + std::to_string(cellWidthFor(view, text)) +
                                 " px)");
                break;
            }
        }
    }
}

} // namespace rt::qt
