// A list model whose rows are replaced as a whole (a reload, a filter) but
// told to its views as the smallest change they can follow: rows changed in
// place when their number stays, rows removed or added when the rest keep
// their order (by a row key), a reset otherwise. A view keeps its delegates
// and its scroll position through a reload or a settled entry.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class KeptRowsListModel : public QAbstractListModel
{
    // A meta object of its own, so that QML tooling knows its models as list
    // models (objects a QML item can hold).
    Q_OBJECT
    QML_ANONYMOUS

protected:
    using QAbstractListModel::QAbstractListModel;

    template <typename Row, typename Key = std::nullptr_t>
    void replaceRows(QList<Row> &rows, QList<Row> next, std::function<Key(const Row &)> keyOf = {})
    {
        if (rows.size() == next.size()) {
            rows = std::move(next);
            if (!rows.isEmpty())
                emit dataChanged(index(0), index(int(rows.size()) - 1));
            return;
        }
        const bool fewer = next.size() < rows.size();
        const QList<Row> &longer = fewer ? rows : next;
        const QList<Row> &shorter = fewer ? next : rows;
        // The rows of the longer list that the shorter one lacks, when the
        // shorter is the longer with some rows left out.
        QList<int> apart;
        if (keyOf) {
            qsizetype kept = 0;
            for (qsizetype i = 0; i < longer.size(); ++i) {
                if (kept < shorter.size() && keyOf(longer.at(i)) == keyOf(shorter.at(kept)))
                    ++kept;
                else
                    apart.append(int(i));
            }
            if (kept != shorter.size())
                apart.clear();
        }
        if (apart.isEmpty()) {
            beginResetModel();
            rows = std::move(next);
            endResetModel();
            return;
        }
        if (fewer) {
            for (auto it = apart.crbegin(); it != apart.crend(); ++it) {
                beginRemoveRows({}, *it, *it);
                rows.removeAt(*it);
                endRemoveRows();
            }
        } else {
            for (const int row : std::as_const(apart)) {
                beginInsertRows({}, row, row);
                rows.insert(row, next.at(row));
                endInsertRows();
            }
        }
        rows = std::move(next);
        if (!rows.isEmpty())
            emit dataChanged(index(0), index(int(rows.size()) - 1));
    }
};
