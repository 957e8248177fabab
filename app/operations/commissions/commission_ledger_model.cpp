/*
 * Presents the commission ledger's entries as a filtered list and carries out payouts, settlements
 * and voids on them. Entries come from a shared provider; each change there or in a filter
 * rebuilds the rows and then prunes the selection. The selection is kept as ids apart from the
 * rows, so a chosen entry survives being filtered out. Only visible, unsettled choices are sent
 * for payout. Actions run as coroutines that check the model still exists before touching it.
 */
#include "commission_ledger_model.h"

#include <algorithm>

#include <QPointer>

#include "commission_providers.h"

bool entryMatchesFilters(const CommissionLedgerEntry &entry, const QString &search, const QString &statusFilter)
{
    const QString wanted = search.trimmed().toLower();
    // A match in one of the three names is enough, ignoring case and outer spaces: "  Crown "
    // becomes "crown" and finds "Zircon Crown". A blank search lets all entries through to the
    // status test.
    if (!wanted.isEmpty() && !entry.doctorName.toLower().contains(wanted)
        && !entry.patientName.toLower().contains(wanted) && !entry.procedureName.toLower().contains(wanted))
        return false;
    if (statusFilter == u"pending")
        return !entry.isSettled;
    if (statusFilter == u"settled")
        return entry.isSettled;
    // A status other than the two above, the empty one included, does not restrict the list.
    return true;
}

CommissionLedgerModel::CommissionLedgerModel(QObject *parent) : KeptRowsListModel(parent)
{
    CommissionLedgerProvider &ledger = commissionLedgerProvider();
    // A reload in flight keeps the rows and the choice as they are.
    connect(&ledger, &CommissionLedgerProvider::entriesChanged, this, &CommissionLedgerModel::rebuild);
    // The signal is connected first so that a load started here is heard when it finishes. The
    // rebuild that follows shows entries the provider already holds.
    ledger.ensureLoaded();
    rebuild();
}

int CommissionLedgerModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so Qt expects 0 rows under a valid parent.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CommissionLedgerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CommissionLedgerEntry &entry = m_rows.at(index.row());
    switch (role) {
    case EntryIdRole:
        // An entry without an id gives an invalid variant, not 0, so a view cannot take it for a
        // real record number.
        return entry.id ? QVariant(*entry.id) : QVariant();
    case HasIdRole:
        return entry.id.has_value();
    case DoctorNameRole:
        return entry.doctorName;
    case PatientNameRole:
        return entry.patientName;
    case ProcedureNameRole:
        return entry.procedureName;
    case DateTextRole:
        // The text is cut at its first T, which leaves the date part of an ISO time stamp. Text
        // without a T is shown whole.
        return entry.createdAt.isEmpty() ? QStringLiteral("--") : entry.createdAt.section(u'T', 0, 0);
    case NumberTextRole:
        // The settlement number takes precedence over the entry's own id: settlement 7 on entry 12
        // shows #7, and without a settlement it shows #12.
        if (!entry.settlementId.isEmpty())
            return QStringLiteral("#") + entry.settlementId;
        return entry.id ? QStringLiteral("#") + QString::number(*entry.id) : QStringLiteral("#—");
    case GrossTariffRole:
        return entry.grossTariff;
    case DiscountAmountRole:
        return entry.discountAmount;
    case DoctorPercentageRole:
        return entry.doctorPercentage;
    case ClinicPercentageRole:
        return entry.clinicPercentage;
    case DoctorShareRole:
        return entry.doctorShareAmount;
    case ClinicShareRole:
        return entry.clinicShareAmount;
    case IsSettledRole:
        return entry.isSettled;
    case ShowsReferenceRole:
        return entry.isSettled && entry.settlementReference.has_value();
    case FooterValueRole:
        // The condition is the same as for ShowsReferenceRole and must stay so, or the footer's
        // label and value would disagree.
        return entry.isSettled && entry.settlementReference ? *entry.settlementReference : entry.policyLabel;
    case SelectedRole:
        // An entry without an id can never be selected, as the selection is made of ids.
        return entry.id && m_selected.contains(*entry.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> CommissionLedgerModel::roleNames() const
{
    // QML delegates reach roles by these names, so a role added to data() needs an entry here as
    // well.
    return {{EntryIdRole, "entryId"},
            {HasIdRole, "hasId"},
            {DoctorNameRole, "doctorName"},
            {PatientNameRole, "patientName"},
            {ProcedureNameRole, "procedureName"},
            {DateTextRole, "dateText"},
            {NumberTextRole, "numberText"},
            {GrossTariffRole, "grossTariff"},
            {DiscountAmountRole, "discountAmount"},
            {DoctorPercentageRole, "doctorPercentage"},
            {ClinicPercentageRole, "clinicPercentage"},
            {DoctorShareRole, "doctorShareAmount"},
            {ClinicShareRole, "clinicShareAmount"},
            {IsSettledRole, "isSettled"},
            {ShowsReferenceRole, "showsReference"},
            {FooterValueRole, "footerValue"},
            {SelectedRole, "selected"}};
}

void CommissionLedgerModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit filtersChanged();
    rebuild();
}

void CommissionLedgerModel::setStatusFilter(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit filtersChanged();
    rebuild();
}

void CommissionLedgerModel::rebuild()
{
    QList<CommissionLedgerEntry> rows;
    for (const CommissionLedgerEntry &entry : commissionLedgerProvider().entries())
        if (entryMatchesFilters(entry, m_search, m_status))
            rows.append(entry);
    // Rows are matched by id, not by position, when the new list replaces the old one.
    replaceRows<CommissionLedgerEntry, std::optional<qint64>>(
        m_rows, std::move(rows), [](const CommissionLedgerEntry &entry) { return entry.id; });
    emit rowsChanged();
    // The selection is pruned after the rows are replaced, since listeners to its signal may ask
    // for selectedIds(), which reads the new rows.
    pruneSelection();
}

void CommissionLedgerModel::pruneSelection()
{
    // The check runs over all of the provider's entries, not the filtered rows. With 3, 5 and 8
    // chosen, 5 since settled and 8 hidden by a filter, 3 and 8 are kept.
    QList<qint64> kept;
    for (const qint64 id : std::as_const(m_selected))
        for (const CommissionLedgerEntry &entry : commissionLedgerProvider().entries())
            if (entry.id == id && !entry.isSettled) {
                kept.append(id);
                break;
            }
    m_selected = kept;
    // The filters may have shown or hidden chosen entries: the count follows.
    emit selectionChanged();
}

QList<qint64> CommissionLedgerModel::selectedIds() const
{
    // Unlike pruning, this looks only at the visible rows. In the case of 3 chosen and visible and
    // 8 chosen but hidden, just 3 is returned, so a payout never includes an entry the filters
    // hide.
    QList<qint64> sendable;
    for (const qint64 id : m_selected)
        for (const CommissionLedgerEntry &row : m_rows)
            if (row.id == id && !row.isSettled) {
                sendable.append(id);
                break;
            }
    return sendable;
}

void CommissionLedgerModel::setSelected(qint64 entryId, bool selected)
{
    // The row stays -1 for an id that is unknown, hidden or settled, and the call then changes
    // nothing. The row number is also needed to redraw just that tick.
    int row = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == entryId && !m_rows.at(i).isSettled)
            row = i;
    if (row < 0 || m_selected.contains(entryId) == selected)
        return;
    if (selected)
        m_selected.append(entryId);
    else
        m_selected.removeAll(entryId);
    emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

void CommissionLedgerModel::runBatchPayout()
{
    // Entries settled or gone since they were chosen are dropped before the ids are collected.
    pruneSelection();
    QList<qint64> ids = selectedIds();
    // An action already in progress blocks a second payout, which could otherwise send the same
    // ids twice.
    if (ids.isEmpty() || commissionActionsProvider().state()->isLoading())
        return;
    // The task is not awaited. QCoro lets the coroutine run on after its task object is destroyed,
    // which is why payOut guards against the model's own end.
    [[maybe_unused]] auto running = payOut(std::move(ids));
}

QCoro::Task<void> CommissionLedgerModel::payOut(QList<qint64> ids)
{
    const QPointer<CommissionLedgerModel> alive(this);
    const int count = int(ids.size());
    // A copy is needed because ids is moved into the request, while the sent ids must be known
    // afterwards.
    const QList<qint64> sent = ids;
    const bool ok = co_await commissionActionsProvider().batchSettle(std::move(ids));
    // After a failed payout the selection stays as it was, so the user can try again.
    if (!alive || !ok)
        co_return;
    // Only what was sent leaves the choice: hidden entries stay chosen. The
    // cards stay as they are; only their ticks are redrawn.
    for (const qint64 id : sent)
        m_selected.removeAll(id);
    // The range is taken from the rows as they are now, since the list may have changed during the
    // wait. An empty list has no valid index to signal.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
    emit selectionChanged();
    emit batchPaidOut(count);
}

void CommissionLedgerModel::settleEntry(qint64 entryId)
{
    // The result is not looked at here, and the selection is left alone: a settled entry leaves it
    // at the next prune.
    [[maybe_unused]] auto running = commissionActionsProvider().settleEntry(entryId);
}

void CommissionLedgerModel::confirmVoidEntry(qint64 entryId, const QString &reason)
{
    [[maybe_unused]] auto running = voidAndReport(entryId, reason.trimmed());
}

QCoro::Task<void> CommissionLedgerModel::voidAndReport(qint64 entryId, QString reason)
{
    const QPointer<CommissionLedgerModel> alive(this);
    const bool ok = co_await commissionActionsProvider().voidEntry(entryId, std::move(reason));
    // The signal is sent only after a successful void, so a listener can treat it as confirmation.
    if (alive && ok)
        emit entryVoided();
}
