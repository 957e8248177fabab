// The ledger screen's list: the loaded entries that match the search and the
// status segment, and the entries chosen for a batch payout. A search or
// segment that hides a chosen entry keeps it chosen, but the batch bar counts
// and the payout sends only the visible, still payable ones; a reload that
// shows an entry settled or gone takes it out of the choice.
//
//   CommissionLedgerModel { id: ledger; searchText: field.text; statusFilter: "pending" }
//   ledger.runBatchPayout()   // batchPaidOut(n) after a success
#pragma once

#include "data/kept_rows_model.h"
#include <QList>
#include <QString>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "commission_records.h"

// True when the entry passes the search (trimmed, any letter case, in the
// doctor's, patient's or procedure's name) and the segment ("all",
// "pending" or "settled").
bool entryMatchesFilters(const CommissionLedgerEntry &entry, const QString &search, const QString &statusFilter);

class CommissionLedgerModel : public KeptRowsListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY filtersChanged)
    Q_PROPERTY(int count READ rowCountForQml NOTIFY rowsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        HasIdRole,
        DoctorNameRole,
        PatientNameRole,
        ProcedureNameRole,
        DateTextRole,
        NumberTextRole,
        GrossTariffRole,
        DiscountAmountRole,
        DoctorPercentageRole,
        ClinicPercentageRole,
        DoctorShareRole,
        ClinicShareRole,
        IsSettledRole,
        ShowsReferenceRole,
        FooterValueRole,
        SelectedRole,
    };

    explicit CommissionLedgerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QString statusFilter() const { return m_status; }
    void setStatusFilter(const QString &status);
    int selectedCount() const { return int(selectedIds().size()); }
    // The chosen ids that a payout sends (visible and payable), in the order
    // they were chosen.
    QList<qint64> selectedIds() const;

    // Ticks or unticks a visible pending entry.
    Q_INVOKABLE void setSelected(qint64 entryId, bool selected);
    // Sends the chosen entries as one batch; on success empties the choice
    // and reports their number.
    Q_INVOKABLE void runBatchPayout();
    Q_INVOKABLE void settleEntry(qint64 entryId);
    Q_INVOKABLE void confirmVoidEntry(qint64 entryId, const QString &reason);

signals:
    void filtersChanged();
    void rowsChanged();
    void selectionChanged();
    void batchPaidOut(int count);
    void entryVoided();

private:
    int rowCountForQml() const { return int(m_rows.size()); }
    void rebuild();
    void pruneSelection();
    QCoro::Task<void> payOut(QList<qint64> ids);
    QCoro::Task<void> voidAndReport(qint64 entryId, QString reason);

    QString m_search;
    QString m_status = QStringLiteral("all");
    QList<CommissionLedgerEntry> m_rows;
    QList<qint64> m_selected;
};
