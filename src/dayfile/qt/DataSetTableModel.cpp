/*
 * Adapts the dataset to Qt's table model, so each view row is one stored record and each column
 * one entry of the column list. Cells are read on demand through the dataset's display text. The
 * constructor registers a data-change callback that resets the whole model, and the destructor
 * clears it again. A grid column is mapped to a field position by name on every request, so a
 * column whose field is absent shows empty cells.
 */
#include "dayfile/qt/DataSetTableModel.h"

#include "framework/qt/QtText.h"

#include <QSize>

namespace dayfile {

namespace {

// Fixed row height in pixels, paired with each column's width in the header's size hint.
constexpr int kRowHeight = 17;

} // namespace

DataSetTableModel::DataSetTableModel(TCsvDataSet& dataSet, std::span<const GridColumn> columns,
                                     QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(columns) {
    // Any change resets the whole model rather than signalling single rows, so views requery the
    // counts and every cell.
    dataSet_.SetOnDataChange([this] {
        beginResetModel();
        endResetModel();
    });
}

DataSetTableModel::~DataSetTableModel() {
    // Detaches the callback, which captures this, so the dataset cannot call into a destroyed
    // model.
    dataSet_.SetOnDataChange(nullptr);
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    // An inactive dataset shows no rows; the parent check keeps the model flat, as a table model
    // must.
    return parent.isValid() || !dataSet_.Active() ? 0 : dataSet_.RecordCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Finds the field by name, then searches the field list for that same object by address to get its
// position; -1 when the name is unknown. This is linear in the field count and runs for every cell
// request.
int DataSetTableModel::fieldIndexOf(int column) const {
    const TField* field = dataSet_.FindField(columns_[static_cast<std::size_t>(column)].fieldName);
    for (int i = 0; field && i < dataSet_.FieldCount(); ++i)
        if (&dataSet_.Fields(i) == field)
            return i;
    return -1;
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    // Out-of-range indexes give an empty value instead of reaching the dataset.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int field = fieldIndexOf(index.column());
    if (field < 0)
        return {};
    if (role == Qt::DisplayRole)
        return framework::qStringFromCp1250(dataSet_.DisplayText(index.row(), field));
    if (role == Qt::TextAlignmentRole) {
        const FieldKind kind = dataSet_.Fields(field).Kind();
        const bool number = kind == FieldKind::Integer || kind == FieldKind::Float;
        // Integer and float fields align right and all others left, each centred vertically.
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(column.title.data(), static_cast<qsizetype>(column.title.size()));
    // For example, a column of width 80 hints a header of 80 by 17.
    if (role == Qt::SizeHintRole)
        return QSize(column.width, kRowHeight);
    return {};
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int DataSetTableModel::columnWidth(int column) const {
    return columns_[static_cast<std::size_t>(column)].width;
}

} // namespace dayfile
