// The states one chart tile draws, read from its record's odontogram: the
// five surfaces, the same placed on the square's sides, and the marks over
// the tooth (missing cross, implant badge, root-canal bar, crown frame). It
// signals only when something of its own tooth changed, so a change of one
// surface redraws one tile.
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include "odontogram_notifier.h"

class ToothTileStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OdontogramNotifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged)
    Q_PROPERTY(int fdi READ fdi WRITE setFdi NOTIFY inputsChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState top READ top NOTIFY statesChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState left READ left NOTIFY statesChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState right READ right NOTIFY statesChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState bottom READ bottom NOTIFY statesChanged)
    Q_PROPERTY(Odontogram::ToothSurfaceState centre READ centre NOTIFY statesChanged)
    Q_PROPERTY(bool showsMissingCross READ showsMissingCross NOTIFY statesChanged)
    Q_PROPERTY(bool showsImplantBadge READ showsImplantBadge NOTIFY statesChanged)
    Q_PROPERTY(bool showsRctBar READ showsRctBar NOTIFY statesChanged)
    Q_PROPERTY(bool showsCrownFrame READ showsCrownFrame NOTIFY statesChanged)

public:
    using QObject::QObject;

    OdontogramNotifier *notifier() const { return m_notifier; }
    void setNotifier(OdontogramNotifier *notifier);
    int fdi() const { return m_fdi; }
    void setFdi(int fdi);

    ToothSurfaceState top() const;
    ToothSurfaceState left() const;
    ToothSurfaceState right() const;
    ToothSurfaceState bottom() const;
    ToothSurfaceState centre() const { return m_surfaces.o; }
    bool showsMissingCross() const;
    bool showsImplantBadge() const;
    bool showsRctBar() const;
    bool showsCrownFrame() const;

signals:
    void inputsChanged();
    void statesChanged();

private:
    // The tooth's surfaces in the order O, M, D, B, L.
    struct Surfaces {
        ToothSurfaceState o{}, m{}, d{}, b{}, l{};
        bool operator==(const Surfaces &) const = default;
    };

    void refresh();
    ToothSurfaceState stateOf(const QString &letter) const;
    bool countsAs(ToothSurfaceState state) const;

    QPointer<OdontogramNotifier> m_notifier;
    QMetaObject::Connection m_connection;
    int m_fdi = 0;
    Surfaces m_surfaces;
};
