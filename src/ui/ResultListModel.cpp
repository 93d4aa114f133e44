/*
 * Keeps the window's result rows in a vector indexed by entry number and serves them to a Qt view
 * as three columns. Show grows the vector on demand, so a report for entry 5 into an empty list
 * makes rows 0 to 5 at once, the others blank with status 0. A found report fills only an empty
 * source, while a converted report overwrites source, first result line and status. Clear resets
 * the whole model around emptying the vector.
 */
#include "ui/ResultListModel.h"

#include <QRegularExpression>

#include "ui/Pictures.h"

namespace sw::ui {

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ResultListModel::Show(int Index, int Status, const QString& Source, const QString& Result, bool Converted) {
    if (Index < 0) return;
    const auto at = static_cast<std::size_t>(Index);
    if (at >= rows_.size()) {
        // The last row is inclusive: with 2 rows and Index 5, rows 2 to 5 are announced, then
        // resize(6) makes them.
        beginInsertRows({}, static_cast<int>(rows_.size()), Index);
        rows_.resize(at + 1);
        endInsertRows();
    }
    Row& row = rows_[at];
    if (row.source.isEmpty()) row.source = Source;
    if (Converted) {
        row.source = Source;
        // The result's first line is "Result"; further lines no column shows.
        static const QRegularExpression lineEnd("\r\n|\r|\n");
        // Field 0 is the text before the first break: "x.rtf\r\nmore" gives "x.rtf", and a text
        // with no break stays whole.
        row.result = Result.section(lineEnd, 0, 0);
        row.status = Status;
    }
    // All three columns of the row, so the picture, the name and the result repaint together.
    emit dataChanged(index(Index, 0), index(Index, 2));
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case 0:
            if (role == Qt::DecorationRole)
                return PictureOf(row.status == 1 ? Picture::Converted : row.status == 2 ? Picture::Failed : Picture::Pending);
            if (role == Qt::UserRole) return row.status;
            return {};
        case 1: return role == Qt::DisplayRole ? QVariant(row.source) : QVariant();
        case 2: return role == Qt::DisplayRole ? QVariant(row.result) : QVariant();
        default: return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"@", "File Name", "Result"};
    // A section outside 0 to 2 gets no title.
    return section >= 0 && section < 3 ? QVariant(QString(titles[section])) : QVariant();
}

}  // namespace sw::ui
