// Return and Enter press the focused push button, as Space does. Placed once
// in a window's tree (the root application does), it watches that window.
//
//   ButtonEnterKeys {}
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

class ButtonEnterKeys : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ButtonEnterKeys(QQuickItem *parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    // The button that took a Return as a Space press and awaits its release.
    QPointer<QQuickItem> m_pressed;
};
