// Keeps typed passwords out of the accessibility tree. Qt Quick hands a
// password field's plain text to screen readers and other accessibility
// clients as its value and through its text interface; the interface made
// here for every text input answers with what the field shows (its mask)
// while the field hides its text, and as before once it is shown.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory installed when the application module loads.
QAccessibleInterface *passwordAwareAccessible(const QString &className, QObject *object);
