/*
 * Latches `reached` after enough queued frame swaps. setWindow restarts the count, each swap and
 * each new target go through check, and once the target is met a later window is no longer
 * listened to.
 */
#include "presented_frames.h"

PresentedFrames::PresentedFrames(QObject *parent) : QObject(parent) {}

void PresentedFrames::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    disconnect(m_swaps);
    m_window = window;
    m_presented = 0;
    if (m_window && !m_reached)
        m_swaps =
            connect(m_window, &QQuickWindow::frameSwapped, this, &PresentedFrames::onPresented, Qt::QueuedConnection);
    emit windowChanged();
}

void PresentedFrames::setFrames(int frames)
{
    if (frames == m_frames)
        return;
    m_frames = frames;
    emit framesChanged();
    // A lowered target may already be met by the frames counted so far.
    check();
}

void PresentedFrames::onPresented()
{
    ++m_presented;
    check();
}

void PresentedFrames::check()
{
    if (m_reached || !m_window || m_presented < m_frames)
        return;
    m_reached = true;
    disconnect(m_swaps);
    emit reachedChanged();
}
