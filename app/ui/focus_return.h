// Where the keyboard goes once what it stood on closes or goes away: back to
// the control that opened it (a menu's button, the row that opened a screen,
// the field a file dialog was asked from), or, when that control is gone
// (hidden, disabled or destroyed), to the control nearest to where it stood
// in the same screen or sheet. Nothing is left without the focus. QML:
// `FocusReturn`.
//
//   property var back: null
//   onAboutToShow: back = FocusReturn.mark(menuButton)                  // before it opens
//   onClosed: FocusReturn.giveBack(back, card, FocusReturn.keyboardDriven) // once it closed
//
// The ring shows as FocusRing decides: the focus is given for the Tab key
// when `visual` (the return is the keyboard's doing: Escape, Return or Space
// closed it), otherwise for no key, which draws no ring.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <QtQml/qqml.h>

class FocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Whether the last press came from the keyboard (a key) rather than a
    // pointer (a mouse button, a touch). Read at the moment; not notified.
    Q_PROPERTY(bool keyboardDriven READ keyboardDriven CONSTANT)
public:
    explicit FocusReturn(QObject *parent = nullptr);

    static bool lastPressWasKey();
    bool keyboardDriven() const { return lastPressWasKey(); }

    // What giveBack needs of `item`: the item, where its centre stands in
    // its window, and whether it shows its ring now or a key is being used.
    Q_INVOKABLE QVariantMap mark(QQuickItem *item) const;
    // Focuses the marked item if it is still shown and enabled, else the
    // focusable control of `scope` (the marked item's window when null)
    // nearest to where it stood. `visual`: the ring is drawn; without it, as
    // the mark says. False when there was nothing to focus.
    Q_INVOKABLE bool giveBack(const QVariantMap &mark, QQuickItem *scope);
    Q_INVOKABLE bool giveBack(const QVariantMap &mark, QQuickItem *scope, bool visual);

    // The same, only when the keyboard is on no control now: the marked one
    // went (hidden, disabled, destroyed) and took it along. False when a
    // control has it or there was nothing to focus.
    Q_INVOKABLE bool restoreIfLost(const QVariantMap &mark, QQuickItem *scope);

    // A mark C++ keeps across an await: the item is forgotten when destroyed.
    struct Mark {
        QPointer<QQuickItem> item;
        QPointer<QQuickWindow> window;
        QPointF point;
        bool visual = false;
    };
    static Mark markOf(QQuickItem *item);
    static bool giveBackTo(const Mark &mark, QQuickItem *scope, bool visual);

    // The shown, enabled control under `scope` that Tab can reach, nearest
    // to `scenePoint`; null when there is none.
    static QQuickItem *nearestControl(QQuickItem *scope, QPointF scenePoint);
    // Gives `item` the keyboard for `reason`, also when it has it already
    // for another reason (its ring follows the new one).
    static void focus(QQuickItem *item, Qt::FocusReason reason);
};
