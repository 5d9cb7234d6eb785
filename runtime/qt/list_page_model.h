#pragma once

// The rows that a list (or drop list) shows, exactly as the procedure filled them: the
// model of the list's page. Cells carry their own colours; the selected row's colours are
// given through two roles of their own.

#include "runtime/ui/list_model.h"

#include <QAbstractTableModel>

namespace rt::qt {

class ListPageModel final : public QAbstractTableModel {
public:
    static constexpr int selectedForegroundRole = Qt::UserRole + 1;
    static constexpr int selectedBackgroundRole = Qt::UserRole + 2;

    explicit ListPageModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows a new state: a new shape resets the model, new contents only change its data.
    void setList(const rt::ui::ListState& list);
    const rt::ui::ListState& list() const noexcept { return list_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows (as the program gave it, without trailing blanks; a right
    // aligned or centred cell also without leading ones), Windows-1250.
    std::string cellText(int row, int column) const; // 0-based

private:
    static int columnsOf(const rt::ui::ListState& list);
    rt::ui::Align alignOf(int column) const;

    rt::ui::ListState list_;
};

} // namespace rt::qt
