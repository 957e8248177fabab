// The chart of one clinical record as an immutable record: replaced whole by
// a changed copy, never edited in place.
#pragma once

#include <QHash>
#include <QString>
#include <QtQml/qqml.h>
#include <optional>

#include "tooth_surface_state.h"

using SurfaceMap = QHash<QString, ToothSurfaceState>;

struct OdontogramState {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)

public:
    bool isLoading = false;
    // Surface key → state; an absent key is sound.
    SurfaceMap surfaces;
    std::optional<QString> error;

    ToothSurfaceState stateAt(const QString &key) const { return surfaces.value(key, ToothSurfaceState::Sound); }

    // The copy rule: isLoading and surfaces stay unless given; the error is
    // always the copy's own, so a copy without one clears it.
    OdontogramState copyWith(std::optional<bool> loading, std::optional<SurfaceMap> nextSurfaces,
                             std::optional<QString> nextError = std::nullopt) const
    {
        return {loading.value_or(isLoading), nextSurfaces.value_or(surfaces), std::move(nextError)};
    }

    QString errorText() const { return error.value_or(QString()); }
};
