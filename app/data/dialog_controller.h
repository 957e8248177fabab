// The controller of a dialog opened through Overlays: whether its dialog is
// still shown, and the busy flag of the one request it sends at a time. The
// dialog tells it when it closes (OverlayPresence), so a reply that arrives
// later is not shown in it; on `closeRequested` the dialog closes itself.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class DialogController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using QObject::QObject;
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool busy() const { return m_busy; }

signals:
    void shownChanged();
    void busyChanged();
    // The request ended while the dialog was shown and the dialog closes.
    void closeRequested();

protected:
    void setBusy(bool busy);

private:
    bool m_shown = true;
    bool m_busy = false;
};
