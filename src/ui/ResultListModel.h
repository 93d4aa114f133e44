#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <vector>

namespace sw::ui {

// The window's result list as a model: one row per entry of the list, by
// the entry's index (0 first), with its state, its source and its result
// (the output path, or the first line of the error). Rows are made as the
// search finds entries or as workers report outcomes, whichever comes
// first, so the two reports of an entry may come in either order. The
// columns: the state's picture (the state itself as Qt::UserRole: 0 not
// finished, 1 success or skipped, 2 failure), "File Name", "Result".
class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        int status = 0;
        QString source;
        QString result;
    };

    explicit ResultListModel(QObject* parent = nullptr);

    // Empties the list (a new list is made).
    void Clear();
    // Entry `Index` found (Converted false: its source only, kept if the row
    // has one) or finished (its outcome).
    void Show(int Index, int Status, const QString& Source, const QString& Result, bool Converted);
    const std::vector<Row>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> rows_;
};

}  // namespace sw::ui
