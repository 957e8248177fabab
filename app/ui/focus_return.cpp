/*
 * Remembers where an item stood in its window and later gives the keyboard back to it, or to the
 * nearest control that Tab reaches. A mark is taken while the item still exists; giveBack turns
 * the map QML holds into a Mark, and giveBackTo picks the target and focuses it. An event filter
 * on the application keeps the kind of the last press, which marks and QML read to decide whether
 * the return is the keyboard's.
 */
#include "focus_return.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <limits>

namespace {
// Hears every press of the process before it is delivered, so that a close
// caused by Escape or Space is known as the keyboard's while it runs.
class PressWatch : public QObject
{
public:
    bool key = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            key = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            key = false;
            break;
        default:
            break;
        }
        // The watch only listens: returning true would swallow the press before its receiver got
        // it.
        return false;
    }
};

PressWatch *pressWatch()
{
    // The application owns the watch, so this pointer turns null when the application is destroyed
    // and a later one gets a new watch. Without an application the result is null.
    static QPointer<PressWatch> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new PressWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

bool usable(const QQuickItem *item)
{
    // An item without an area counts as gone even when it is visible and enabled, since focus on
    // it could not be seen.
    return item && item->window() && item->isVisible() && item->isEnabled() && item->width() > 0 && item->height() > 0;
}

// How far `point` lies from the item's rectangle in the scene (0 inside it).
qreal distanceTo(const QQuickItem *item, QPointF point)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
    const qreal dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
    // The square is enough for comparing and saves the root. For a box from (10, 10) to (50, 30)
    // and the point (53, 34), dx is 3, dy is 4 and the result is 25.
    return dx * dx + dy * dy;
}

void collectNearest(QQuickItem *item, QPointF point, QQuickItem *&best, qreal &bestDistance)
{
    // A hidden item hides all it holds.
    if (!item->isVisible())
        return;
    if (item->activeFocusOnTab() && usable(item)) {
        const qreal distance = distanceTo(item, point);
        // Strictly less, so of two controls equally near the first one met keeps its place; a
        // parent is met before its children.
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectNearest(child, point, best, bestDistance);
}
}

FocusReturn::FocusReturn(QObject *parent) : QObject(parent)
{
    // Starts listening now, because a watch created at the first question would have missed the
    // press being asked about.
    pressWatch();
}

bool FocusReturn::lastPressWasKey()
{
    const PressWatch *watch = pressWatch();
    return watch && watch->key;
}

FocusReturn::Mark FocusReturn::markOf(QQuickItem *item)
{
    Mark mark;
    if (!item)
        return mark;
    mark.item = item;
    mark.window = item->window();
    // The centre is kept in scene coordinates, as the item can no longer be mapped once it is
    // destroyed.
    mark.point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    mark.visual = item->property("visualFocus").toBool() || lastPressWasKey();
    return mark;
}

bool FocusReturn::giveBackTo(const Mark &mark, QQuickItem *scope, bool visual)
{
    QQuickItem *target = usable(mark.item) ? mark.item.data() : nullptr;
    if (!target) {
        // With neither a scope nor a living window, nearestControl gets null and finds nothing.
        if (!scope && mark.window)
            scope = mark.window->contentItem();
        target = nearestControl(scope, mark.point);
    }
    if (!target)
        return false;
    focus(target, visual ? Qt::TabFocusReason : Qt::OtherFocusReason);
    return true;
}

// QML holds the mark as a plain object; its item reads null once destroyed.
QVariantMap FocusReturn::mark(QQuickItem *item) const
{
    const Mark marked = markOf(item);
    QVariantMap mark;
    if (!item)
        return mark;
    mark.insert(QStringLiteral("item"), QVariant::fromValue<QObject *>(item));
    mark.insert(QStringLiteral("window"), QVariant::fromValue<QObject *>(marked.window.data()));
    mark.insert(QStringLiteral("x"), marked.point.x());
    mark.insert(QStringLiteral("y"), marked.point.y());
    mark.insert(QStringLiteral("visual"), marked.visual);
    return mark;
}

bool FocusReturn::giveBack(const QVariantMap &mark, QQuickItem *scope)
{
    return giveBack(mark, scope, mark.value(QStringLiteral("visual")).toBool());
}

bool FocusReturn::giveBack(const QVariantMap &mark, QQuickItem *scope, bool visual)
{
    Mark marked;
    marked.item = qobject_cast<QQuickItem *>(mark.value(QStringLiteral("item")).value<QObject *>());
    marked.window = qobject_cast<QQuickWindow *>(mark.value(QStringLiteral("window")).value<QObject *>());
    marked.point = QPointF(mark.value(QStringLiteral("x")).toReal(), mark.value(QStringLiteral("y")).toReal());
    return giveBackTo(marked, scope, visual);
}

bool FocusReturn::restoreIfLost(const QVariantMap &mark, QQuickItem *scope)
{
    auto *window = qobject_cast<QQuickWindow *>(mark.value(QStringLiteral("window")).value<QObject *>());
    const QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    // Focus on an item that Tab does not reach, such as a bare container, counts as lost.
    if (focused && focused->activeFocusOnTab())
        return false;
    return giveBack(mark, scope);
}

QQuickItem *FocusReturn::nearestControl(QQuickItem *scope, QPointF scenePoint)
{
    if (!scope)
        return nullptr;
    QQuickItem *best = nullptr;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    collectNearest(scope, scenePoint, best, bestDistance);
    return best;
}

void FocusReturn::focus(QQuickItem *item, Qt::FocusReason reason)
{
    item->forceActiveFocus(reason);
    // A control that had the focus already keeps its old reason, which may
    // show no ring: its reason is a property of its own.
    const QMetaObject *meta = item->metaObject();
    const int index = meta->indexOfProperty("focusReason");
    // Items that do not declare a writable focusReason are left with what forceActiveFocus did.
    if (index >= 0 && meta->property(index).isWritable())
        meta->property(index).write(item, QVariant::fromValue(reason));
}
