/*
 * Presents the waiting queue as a Qt list model, with the in-chair rows ahead of it when
 * `m_includeInChair` is set. `setState` and `setIncludeInChair` work out the wanted rows, and
 * `syncRows` turns the shown ones into them by removals, moves, inserts and value changes, so that
 * a view's persistent indexes follow the rows that stay; only going to or from an empty list is a
 * reset. Busy appointments are kept apart from the rows, in `m_busy`, and looked up by appointment
 * id.
 */
#include "queue_board_model.h"

#include <QHash>

QueueBoardModel::QueueBoardModel(QObject *parent) : QAbstractListModel(parent) {}

int QueueBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QueueBoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LiveQueueEntry &row = m_rows.at(index.row());
    switch (role) {
    case QueueNumberRole: return row.queueNumber;
    case AppointmentIdRole: return row.appointmentId;
    case FullNameRole: return row.patientCard.fullName;
    case DoctorNameRole: return row.doctorName;
    case TimeSlotRole: return row.timeSlot;
    case QueueStatusRole: return row.queueStatus;
    case IsVipRole: return row.isVip;
    case AllergiesRole: return row.patientCard.allergies;
    case PatientIdRole: return row.patientCard.patientId;
    case PhoneRole: return row.patientCard.phone;
    case GenderRole: return row.patientCard.gender;
    case BusyRole: return m_busy.contains(row.appointmentId);
    default: return {};
    }
}

QHash<int, QByteArray> QueueBoardModel::roleNames() const
{
    return {{QueueNumberRole, "queueNumber"}, {AppointmentIdRole, "appointmentId"}, {FullNameRole, "fullName"},
            {DoctorNameRole, "doctorName"},   {TimeSlotRole, "timeSlot"},           {QueueStatusRole, "queueStatus"},
            {IsVipRole, "isVip"},             {AllergiesRole, "allergies"},         {PatientIdRole, "patientId"},
            {PhoneRole, "phone"},             {GenderRole, "gender"},               {BusyRole, "busy"}};
}

void QueueBoardModel::setState(const FrontDeskState &state)
{
    // Both comparisons need the old state, so they are made before `m_state` is replaced.
    const bool countsMoved =
        state.waiting.size() != m_state.waiting.size() || state.inChair.size() != m_state.inChair.size();
    // `value(0)` gives a default entry for an empty list, so emptiness is compared as well: going
    // from nobody to an entry equal to the default still counts as a change.
    const bool firstMoved = state.inChair.value(0) != m_state.inChair.value(0)
                            || state.inChair.isEmpty() != m_state.inChair.isEmpty();
    m_state = state;
    syncRows(wantedRows());
    emit stateChanged();
    if (countsMoved)
        emit countsChanged();
    if (firstMoved)
        emit firstInChairChanged();
}

void QueueBoardModel::setBusyAppointments(const QList<int> &ids)
{
    const QSet<int> next(ids.begin(), ids.end());
    if (next == m_busy)
        return;
    // The ids in just one of the two sets: going from {1, 2} to {2, 3} gives 1 and 3, while 2
    // stays busy and is not reported.
    const QSet<int> changed = (next - m_busy) + (m_busy - next);
    m_busy = next;
    for (int i = 0; i < m_rows.size(); ++i)
        if (changed.contains(m_rows.at(i).appointmentId))
            emit dataChanged(index(i), index(i), {BusyRole});
    emit busyChanged();
}

void QueueBoardModel::setIncludeInChair(bool include)
{
    if (include == m_includeInChair)
        return;
    m_includeInChair = include;
    syncRows(wantedRows());
    emit includeInChairChanged();
}

QVariant QueueBoardModel::firstInChair() const
{
    return m_state.inChair.isEmpty() ? QVariant() : QVariant::fromValue(m_state.inChair.first());
}

QVariant QueueBoardModel::entryAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? QVariant::fromValue(m_rows.at(row)) : QVariant();
}

QList<LiveQueueEntry> QueueBoardModel::wantedRows() const
{
    if (!m_includeInChair)
        return m_state.waiting;
    return m_state.inChair + m_state.waiting;
}

// Rows are matched by appointment id, in order; rows of the same id (rows
// read without one share 0) are matched first to first.
void QueueBoardModel::syncRows(const QList<LiveQueueEntry> &wanted)
{
    if (m_rows.isEmpty() || wanted.isEmpty()) {
        if (m_rows.isEmpty() && wanted.isEmpty())
            return;
        beginResetModel();
        m_rows = wanted;
        endResetModel();
        return;
    }

    // Rows with no place left in the new list go first, from the end so
    // that the indexes still to visit stay valid.
    QHash<int, int> places;
    for (const LiveQueueEntry &row : wanted)
        ++places[row.appointmentId];
    QList<bool> keep(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        // `places` holds how many rows of each id the new list still has room for. An id it lacks
        // is created here with 0, so its row goes; with two rows of an id and one place, the first
        // is kept.
        int &left = places[m_rows.at(i).appointmentId];
        keep[i] = left > 0;
        if (left > 0)
            --left;
    }
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (keep.at(last)) {
            --last;
            continue;
        }
        // Widens to the whole run: with keep, drop, drop, keep, `last` stops at 2, `first` reaches
        // 1, and rows 1 to 2 go in one removal.
        int first = last;
        while (first > 0 && !keep.at(first - 1))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Changed values are reported in runs of neighbouring rows.
    int changedFrom = -1;
    int changedTo = -1;
    const auto flushChanged = [&] {
        if (changedFrom >= 0)
            emit dataChanged(index(changedFrom), index(changedTo));
        changedFrom = changedTo = -1;
    };
    // At the start of each step, rows 0 to i - 1 already match the new list. Each row left has a
    // place in it, so the walk ends with both lists equally long.
    for (int i = 0; i < wanted.size(); ++i) {
        const LiveQueueEntry &next = wanted.at(i);
        if (i >= m_rows.size() || m_rows.at(i).appointmentId != next.appointmentId) {
            flushChanged();
            int found = -1;
            for (int j = i + 1; j < m_rows.size(); ++j)
                if (m_rows.at(j).appointmentId == next.appointmentId) {
                    found = j;
                    break;
                }
            if (found < 0) {
                beginInsertRows({}, i, i);
                m_rows.insert(i, next);
                endInsertRows();
                continue;
            }
            // `found` lies beyond `i`, so the row moves up, to a target outside itself as
            // `beginMoveRows` requires. Ids 1, 2, 3 wanted as 3, 1, 2 take one move, from 2 to 0.
            beginMoveRows({}, found, found, {}, i);
            m_rows.move(found, i);
            endMoveRows();
        }
        // A moved row may carry new values too, so it is compared here as well; an inserted one
        // already has them.
        if (m_rows.at(i) == next)
            continue;
        m_rows[i] = next;
        if (changedFrom >= 0 && changedTo == i - 1) {
            changedTo = i;
        } else {
            flushChanged();
            changedFrom = changedTo = i;
        }
    }
    flushChanged();
}
