#include "queue_board_model.h"

#include <QHash>
#include <QThreadPool>
#include <utility>

namespace {
// The board holds the last reference to the day it replaces: freeing tens of
// thousands of rows, each with its texts, takes the UI thread for a while, so
// a long day is let go on a pool thread (the texts' counts are atomic).
void releaseElsewhere(FrontDeskState previous)
{
    if (previous.waiting.size() + previous.inChair.size() <= queueBoardReleasedAsideRows)
        return;
    QThreadPool::globalInstance()->start([previous = std::move(previous)]() mutable { previous = {}; });
}

// How far ahead the board's comparison asks for rows (see syncRows).
constexpr qsizetype prefetchRows = 8;

void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}
}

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
    case QueueNumberRole:
        return row.queueNumber;
    case AppointmentIdRole:
        return row.appointmentId;
    case FullNameRole:
        return row.patientCard.fullName;
    case DoctorNameRole:
        return row.doctorName;
    case TimeSlotRole:
        return row.timeSlot;
    case QueueStatusRole:
        return row.queueStatus;
    case IsVipRole:
        return row.isVip;
    case AllergiesRole:
        return row.patientCard.allergies;
    case PatientIdRole:
        return row.patientCard.patientId;
    case PhoneRole:
        return row.patientCard.phone;
    case GenderRole:
        return row.patientCard.gender;
    case BusyRole:
        return m_busy.contains(row.appointmentId);
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueBoardModel::roleNames() const
{
    return {{QueueNumberRole, "queueNumber"},
            {AppointmentIdRole, "appointmentId"},
            {FullNameRole, "fullName"},
            {DoctorNameRole, "doctorName"},
            {TimeSlotRole, "timeSlot"},
            {QueueStatusRole, "queueStatus"},
            {IsVipRole, "isVip"},
            {AllergiesRole, "allergies"},
            {PatientIdRole, "patientId"},
            {PhoneRole, "phone"},
            {GenderRole, "gender"},
            {BusyRole, "busy"}};
}

void QueueBoardModel::setState(const FrontDeskState &state)
{
    const bool countsMoved =
        state.waiting.size() != m_state.waiting.size() || state.inChair.size() != m_state.inChair.size();
    const bool firstMoved = state.inChair.isEmpty() != m_state.inChair.isEmpty()
        || (!state.inChair.isEmpty() && !sameQueueRow(state.inChair.first(), m_state.inChair.first()));
    FrontDeskState previous = std::exchange(m_state, state);
    syncRows(wantedRows());
    releaseElsewhere(std::move(previous));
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

QueueBoardModel::WantedRows QueueBoardModel::wantedRows() const
{
    static const QList<LiveQueueEntry> none;
    return {m_includeInChair ? &m_state.inChair : &none, &m_state.waiting};
}

// Rows are matched by appointment id, in order; rows of the same id (rows
// read without one share 0) are matched first to first. A state whose rows
// keep their order costs one pass of id and digest comparisons, and an
// update only for the rows whose values changed.
void QueueBoardModel::syncRows(const WantedRows &wanted)
{
    if (m_rows.isEmpty() || wanted.size() == 0) {
        if (m_rows.isEmpty() && wanted.size() == 0)
            return;
        beginResetModel();
        m_rows = wanted.toList();
        rebuildKeys();
        endResetModel();
        return;
    }

    // One pass finds the rows whose values changed while the order holds.
    QList<int> changed;
    bool sameOrder = wanted.size() == m_rows.size();
    {
        const RowKey *keys = std::as_const(m_keys).constData();
        const LiveQueueEntry *rows = std::as_const(m_rows).constData();
        const auto scan = [&](const QList<LiveQueueEntry> &part, qsizetype offset) {
            const LiveQueueEntry *next = part.constData();
            const qsizetype size = part.size();
            for (qsizetype i = 0; sameOrder && i < size; ++i) {
                // A new row is hundreds of bytes, so each comparison reads a
                // new cache line: ask for the line a few rows ahead, so that
                // the reads overlap instead of queueing.
                if (i + prefetchRows < size)
                    prefetch(&next[i + prefetchRows]);
                const RowKey &key = keys[offset + i];
                const LiveQueueEntry &row = next[i];
                if (key.appointmentId != row.appointmentId) {
                    sameOrder = false;
                    continue;
                }
                // As sameQueueRow, reading the kept row only without digests.
                const bool same = digestsDecide(key.digest, row.digest) ? key.digest == row.digest
                                                                        : sameQueueRow(rows[offset + i], row);
                if (!same)
                    changed.append(int(offset + i));
            }
        };
        if (sameOrder) {
            scan(*wanted.head, 0);
            scan(*wanted.tail, wanted.head->size());
        }
    }
    if (!sameOrder) {
        placeRows(wanted);
        rebuildKeys();
        changed.clear();
        for (int i = 0; i < wanted.size(); ++i)
            if (!sameQueueRow(m_rows.at(i), wanted.at(i)))
                changed.append(i);
    }

    // Changed values are reported in runs of neighbouring rows.
    for (qsizetype k = 0; k < changed.size();) {
        qsizetype last = k;
        while (last + 1 < changed.size() && changed.at(last + 1) == changed.at(last) + 1)
            ++last;
        for (qsizetype j = k; j <= last; ++j) {
            const LiveQueueEntry &next = wanted.at(changed.at(j));
            m_rows[changed.at(j)] = next;
            m_keys[changed.at(j)] = RowKey::of(next);
        }
        emit dataChanged(index(changed.at(k)), index(changed.at(last)));
        k = last + 1;
    }
}

// Removes, inserts and moves rows until they stand in the order of `wanted`
// (their values may still differ).
void QueueBoardModel::placeRows(const WantedRows &wanted)
{
    // Rows with no place left in the new list go first, from the end so
    // that the indexes still to visit stay valid.
    QHash<int, int> places;
    places.reserve(wanted.size());
    for (qsizetype i = 0; i < wanted.size(); ++i)
        ++places[wanted.at(i).appointmentId];
    QList<bool> keep(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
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
        int first = last;
        while (first > 0 && !keep.at(first - 1))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    for (int i = 0; i < wanted.size(); ++i) {
        const LiveQueueEntry &next = wanted.at(i);
        if (i < m_rows.size() && m_rows.at(i).appointmentId == next.appointmentId)
            continue;
        int found = -1;
        for (int j = i + 1; j < m_rows.size(); ++j)
            if (m_rows.at(j).appointmentId == next.appointmentId) {
                found = j;
                break;
            }
        if (found < 0) {
            // Inserted with its values: nothing is left to report for it.
            beginInsertRows({}, i, i);
            m_rows.insert(i, next);
            endInsertRows();
            continue;
        }
        beginMoveRows({}, found, found, {}, i);
        m_rows.move(found, i);
        endMoveRows();
    }
}

void QueueBoardModel::rebuildKeys()
{
    m_keys.resize(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_keys[i] = RowKey::of(m_rows.at(i));
}
