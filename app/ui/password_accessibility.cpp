#include "password_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QThread>
#include <QtQuick/private/qaccessiblequickitem_p.h>

namespace {
// TextInput.EchoMode: only Normal shows the typed text.
constexpr int normalEcho = 0;

class PasswordAwareTextInput : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && hidesText())
            return shown();
        return QAccessibleQuickItem::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::text(startOffset, endOffset);
        return shown().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textBeforeOffset(offset, type, start, end);
        return maskedRange(0, offset, start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textAfterOffset(offset, type, start, end);
        return maskedRange(offset + 1, int(shown().size()), start, end);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        if (!hidesText())
            return QAccessibleQuickItem::textAtOffset(offset, type, start, end);
        // A password has no words or lines to tell apart: the whole mask.
        return maskedRange(0, int(shown().size()), start, end);
    }

private:
    bool hidesText() const { return object()->property("echoMode").toInt() != normalEcho; }

    // The text as drawn: the mask characters while the text is hidden.
    QString shown() const { return object()->property("displayText").toString(); }

    QString maskedRange(int from, int to, int *start, int *end) const
    {
        const QString mask = shown();
        from = qBound(0, from, int(mask.size()));
        to = qBound(from, to, int(mask.size()));
        *start = from;
        *end = to;
        return mask.mid(from, to - from);
    }
};

// The module's library may be loaded on another thread while the
// application's thread draws windows (the host loads it while it creates its
// window), and the list of accessibility factories has no lock: the factory
// is then installed on the application's thread, as soon as it handles
// events (long before a screen with a text input opens).
void installPasswordAwareAccessible()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        QAccessible::installFactory(passwordAwareAccessible);
        return;
    }
    QMetaObject::invokeMethod(
        application, [] { QAccessible::installFactory(passwordAwareAccessible); }, Qt::QueuedConnection);
}
}

QAccessibleInterface *passwordAwareAccessible(const QString &, QObject *object)
{
    // Asked once per object, from its most derived class up; a text input
    // (TextField included) gets the interface above, echo mode checked on
    // every call since a show toggle changes it.
    if (object && object->inherits("QQuickTextInput"))
        return new PasswordAwareTextInput(static_cast<QQuickItem *>(object));
    return nullptr;
}

Q_COREAPP_STARTUP_FUNCTION(installPasswordAwareAccessible)
