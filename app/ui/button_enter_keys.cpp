#include "button_enter_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace {
bool isEnterKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A push button: every button, tool button, delegate and bare button, but not
// the checkable ones (check boxes, switches, tabs), where Return is no toggle.
bool isPushButton(const QQuickItem *item)
{
    return item && item->isEnabled() && item->inherits("QQuickAbstractButton") && !item->property("checkable").toBool();
}
}

ButtonEnterKeys::ButtonEnterKeys(QQuickItem *parent) : QQuickItem(parent) {}

void ButtonEnterKeys::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = value.window;
        if (m_window)
            m_window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, value);
}

// The key reaches the button as Space through the window's own delivery, so
// the button shows itself pressed and clicks on the release, as with Space.
bool ButtonEnterKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnterKey(*key))
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (event->type() == QEvent::KeyPress) {
        if (!isPushButton(focused))
            return false;
        if (!key->isAutoRepeat())
            m_pressed = focused;
    } else if (!m_pressed || m_pressed != focused) {
        return false;
    } else if (!key->isAutoRepeat()) {
        m_pressed = nullptr;
    }
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(m_window, &space);
    return true;
}
