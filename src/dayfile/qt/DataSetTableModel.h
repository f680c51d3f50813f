#pragma once

#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"

#include <QAbstractTableModel>
#include <span>

namespace dayfile {

// The day-file grid's read-only view of the dataset's stored rows: one line per row, each cell
// the display text of its field, column titles and widths as the main window lays them out.
// It follows the dataset through its change callback, which it takes over while it lives.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSetTableModel(TCsvDataSet& dataSet,
                               std::span<const GridColumn> columns = kDayFileGridColumns,
                               QObject* parent = nullptr);
    ~DataSetTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The width in pixels the main window gives the column.
    int columnWidth(int column) const;

private:
    int fieldIndexOf(int column) const;

    TCsvDataSet& dataSet_;
    std::span<const GridColumn> columns_;
};

} // namespace dayfile
