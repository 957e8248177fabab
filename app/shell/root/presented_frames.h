// Tells QML when a window has put a number of frames on the screen, counted
// from the moment `window` is set. The window reports each swap from its
// render thread; the count is taken on this object's thread, queued, so the
// signal reaches QML on the thread of its items. It stops listening once
// `reached` is true.
//
//   PresentedFrames { id: presented; window: item.Window.window; frames: 2 }
//   Loader { active: presented.reached }
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqml.h>

class PresentedFrames : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int frames READ frames WRITE setFrames NOTIFY framesChanged)
    Q_PROPERTY(bool reached READ reached NOTIFY reachedChanged)
public:
    explicit PresentedFrames(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    int frames() const { return m_frames; }
    void setFrames(int frames);
    bool reached() const { return m_reached; }

signals:
    void windowChanged();
    void framesChanged();
    void reachedChanged();

private:
    void onPresented();
    void check();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_swaps;
    int m_frames = 1;
    int m_presented = 0;
    bool m_reached = false;
};
