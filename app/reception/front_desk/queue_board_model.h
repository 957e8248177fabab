// The rows of the front desk's queue board and of the waiting-room TV, as a
// list model fed from the front desk's state: every row in a chair, then
// every waiting row (the TV lists the waiting rows only). A new state updates
// the rows in place, matched by appointment: a row whose values changed
// reports only that, a row that moved is moved, so the delegates of a long
// queue are kept, and with them the list's scroll position.
//
//   QueueBoardModel { id: board; state: desk.state; busyAppointments: desk.busyAppointments }
//   ListView { model: board; delegate: QueueRow { fullName: model.fullName } }
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "front_desk_state.h"

// A replaced day of more rows than this is freed on a pool thread.
inline constexpr qsizetype queueBoardReleasedAsideRows = 1000;

class QueueBoardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FrontDeskState state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QList<int> busyAppointments READ busyAppointments WRITE setBusyAppointments NOTIFY busyChanged)
    // False for the TV's waiting list: the rows in a chair are left out.
    Q_PROPERTY(bool includeInChair READ includeInChair WRITE setIncludeInChair NOTIFY includeInChairChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY countsChanged)
    Q_PROPERTY(int inChairCount READ inChairCount NOTIFY countsChanged)
    // The first row in a chair (a LiveQueueEntry), null when the chairs are free.
    Q_PROPERTY(QVariant firstInChair READ firstInChair NOTIFY firstInChairChanged)

public:
    enum Role {
        QueueNumberRole = Qt::UserRole + 1,
        AppointmentIdRole,
        FullNameRole,
        DoctorNameRole,
        TimeSlotRole,
        QueueStatusRole,
        IsVipRole,
        AllergiesRole,
        PatientIdRole,
        PhoneRole,
        GenderRole,
        BusyRole,
    };
    Q_ENUM(Role)

    explicit QueueBoardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const FrontDeskState &state() const { return m_state; }
    void setState(const FrontDeskState &state);
    QList<int> busyAppointments() const { return m_busy.values(); }
    void setBusyAppointments(const QList<int> &ids);
    bool includeInChair() const { return m_includeInChair; }
    void setIncludeInChair(bool include);
    int waitingCount() const { return int(m_state.waiting.size()); }
    int inChairCount() const { return int(m_state.inChair.size()); }
    QVariant firstInChair() const;

    // The row at `row` as a LiveQueueEntry, for the row menu's actions.
    Q_INVOKABLE QVariant entryAt(int row) const;

signals:
    void stateChanged();
    void busyChanged();
    void includeInChairChanged();
    void countsChanged();
    void firstInChairChanged();

private:
    // The rows the board shows, read in place from the state: the rows in a
    // chair (unless left out), then the waiting rows.
    struct WantedRows {
        const QList<LiveQueueEntry> *head;
        const QList<LiveQueueEntry> *tail;
        qsizetype size() const { return head->size() + tail->size(); }
        const LiveQueueEntry &at(qsizetype i) const
        {
            return i < head->size() ? head->at(i) : tail->at(i - head->size());
        }
        QList<LiveQueueEntry> toList() const { return head->isEmpty() ? *tail : *head + *tail; }
    };
    // A row's id and digest, kept apart from the rows: a refresh compares
    // these, 16 bytes a row, instead of reading each row's first cache line.
    struct RowKey {
        int appointmentId = 0;
        quint64 digest = 0;
        static RowKey of(const LiveQueueEntry &row) { return {row.appointmentId, row.digest}; }
    };
    WantedRows wantedRows() const;
    void syncRows(const WantedRows &wanted);
    void placeRows(const WantedRows &wanted);
    void rebuildKeys();

    FrontDeskState m_state;
    QList<LiveQueueEntry> m_rows;
    QList<RowKey> m_keys;  // one per row of m_rows, in its order
    QSet<int> m_busy;
    bool m_includeInChair = true;
};
