/*
 * Keeps a copy of one tooth's five surface states and answers the tile's properties from that
 * copy. A new notifier, a new tooth number or the notifier's stateChanged runs refresh, which
 * reads the five surface keys again. The side getters first turn a side into a letter by the tooth
 * number and then look that letter up, while the marks are decided from the O, B and L surfaces
 * alone.
 */
#include "tooth_tile_states.h"

#include "dental_chart_geometry.h"

using dentalchart::Side;

void ToothTileStates::setNotifier(OdontogramNotifier *notifier)
{
    if (m_notifier == notifier)
        return;
    // The old connection goes first; otherwise changes in the former notifier would still trigger
    // refresh here.
    disconnect(m_connection);
    m_notifier = notifier;
    if (notifier)
        m_connection = connect(notifier, &OdontogramNotifier::stateChanged, this, &ToothTileStates::refresh);
    emit inputsChanged();
    refresh();
}

void ToothTileStates::setFdi(int fdi)
{
    if (m_fdi == fdi)
        return;
    m_fdi = fdi;
    emit inputsChanged();
    refresh();
    emit statesChanged();  // the sides hold other letters now
}

void ToothTileStates::refresh()
{
    // Without a notifier `next` stays value-initialised, which is Sound for all five, so clearing
    // the notifier resets the tile.
    Surfaces next;
    if (m_notifier) {
        const OdontogramState &state = m_notifier->state();
        next = {state.stateAt(surfaceKey(m_fdi, "O")), state.stateAt(surfaceKey(m_fdi, "M")),
                state.stateAt(surfaceKey(m_fdi, "D")), state.stateAt(surfaceKey(m_fdi, "B")),
                state.stateAt(surfaceKey(m_fdi, "L"))};
    }
    if (next == m_surfaces)
        return;
    m_surfaces = next;
    emit statesChanged();
}

ToothSurfaceState ToothTileStates::stateOf(const QString &letter) const
{
    // Lower case is accepted, and an empty or unknown letter reads the O surface.
    switch (letter.isEmpty() ? u'O' : letter.front().toUpper().unicode()) {
    case u'M':
        return m_surfaces.m;
    case u'D':
        return m_surfaces.d;
    case u'B':
        return m_surfaces.b;
    case u'L':
        return m_surfaces.l;
    default:
        return m_surfaces.o;
    }
}

ToothSurfaceState ToothTileStates::top() const
{
    return stateOf(dentalchart::surfaceOnSide(m_fdi, Side::Top));
}
ToothSurfaceState ToothTileStates::left() const
{
    return stateOf(dentalchart::surfaceOnSide(m_fdi, Side::Left));
}
ToothSurfaceState ToothTileStates::right() const
{
    return stateOf(dentalchart::surfaceOnSide(m_fdi, Side::Right));
}
ToothSurfaceState ToothTileStates::bottom() const
{
    return stateOf(dentalchart::surfaceOnSide(m_fdi, Side::Bottom));
}

bool ToothTileStates::countsAs(ToothSurfaceState state) const
{
    return dentalchart::toothCountsAs(state, m_surfaces.o, m_surfaces.b, m_surfaces.l);
}

bool ToothTileStates::showsMissingCross() const
{
    return countsAs(ToothSurfaceState::Missing);
}
bool ToothTileStates::showsImplantBadge() const
{
    return countsAs(ToothSurfaceState::Implant);
}

// The bar gives way to the implant badge and to the cross.
bool ToothTileStates::showsRctBar() const
{
    return countsAs(ToothSurfaceState::Rct) && !showsImplantBadge() && !showsMissingCross();
}

// The frame yields to the cross alone, so it can appear together with the implant badge or the
// root-canal bar.
bool ToothTileStates::showsCrownFrame() const
{
    return countsAs(ToothSurfaceState::Crown) && !showsMissingCross();
}
