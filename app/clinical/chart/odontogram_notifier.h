// The odontogram of one clinical record: loads every surface's state and
// saves single-surface changes. A change shows at once; each surface keeps
// the state the service last confirmed, sends one save at a time (taps made
// meanwhile collapse into the latest target) and falls back to the confirmed
// state when its save fails.
#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>
#include <map>
#include <optional>
#include <qcorotask.h>

#include "odontogram_state.h"

class ApiClient;

class OdontogramNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per clinical record, from OdontogramProvider")
    Q_PROPERTY(int recordId READ recordId CONSTANT)
    Q_PROPERTY(OdontogramState state READ state NOTIFY stateChanged)
    // Surfaces per state over the whole record, indexed by ToothSurfaceState.
    Q_PROPERTY(QList<int> stateCounts READ stateCounts NOTIFY stateChanged)

public:
    OdontogramNotifier(int recordId, ApiClient &client, QObject *parent = nullptr);

    int recordId() const { return m_recordId; }
    const OdontogramState &state() const { return m_state; }
    QList<int> stateCounts() const;
    Q_INVOKABLE int surfaceState(int fdi, const QString &surface) const;

    static QString odontogramPath(int recordId);

    // Replaces the state with the service's; never throws.
    QCoro::Task<> loadOdontogram();
    // One step of the cycle on one surface, shown at once and saved.
    Q_INVOKABLE void cycleSurfaceState(int fdi, const QString &surface);
    // Every surface of the tooth (O, M, D, B, L) into `chosen`; a surface
    // already in it is left alone and nothing is sent for it.
    void applyStateToTooth(int fdi, ToothSurfaceState chosen);

    // A change of user: forget the chart and every save still under way.
    void resetUserData();

signals:
    void stateChanged();
    // A user action whose save failed; once per action, however many of its
    // surfaces failed.
    void saveFailed(const QString &message);

private:
    struct SurfaceSave {
        int fdi = 0;
        QString letter;
        ToothSurfaceState inFlight = ToothSurfaceState::Sound;
        int inFlightAction = 0;
        std::optional<ToothSurfaceState> queued;
        int queuedAction = 0;
    };
    struct ActionProgress {
        int outstanding = 0;
        bool failed = false;
    };

    void setState(OdontogramState next);
    void setTarget(int fdi, const QString &letter, ToothSurfaceState target, int action);
    QCoro::Task<> sendSaves(QString key);
    void settle(int action, const std::optional<QString> &failure);
    SurfaceMap withPendingTargets(SurfaceMap surfaces) const;

    int m_recordId;
    ApiClient &m_client;
    OdontogramState m_state;
    // What the service last confirmed, per surface (absent: sound).
    SurfaceMap m_confirmed;
    std::map<QString, SurfaceSave> m_saves;
    std::map<int, ActionProgress> m_actions;
    int m_lastAction = 0;
    // Bumped at a change of user: replies of the earlier user are dropped.
    int m_generation = 0;
};
