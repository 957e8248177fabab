// The line height of a TextEdit, which, unlike Text, has no property for it:
// every paragraph of the edit's document takes `factor` times the font's
// line, also after its text changes. A change formats only the paragraphs it
// touched, so text appended at the end leaves the rest as laid out.
//
//   TextEdit { id: narrative }
//   TextLineHeight { target: narrative; factor: 1.6 }
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTextDocument>
#include <QtQml/qqml.h>

class TextLineHeight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)
public:
    using QObject::QObject;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    qreal factor() const { return m_factor; }
    void setFactor(qreal factor);

signals:
    void targetChanged();
    void factorChanged();

private:
    // The paragraphs from `from` to `to` (document positions).
    void apply(int from, int to);
    void applyAll();

    QPointer<QQuickItem> m_target;
    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_watch;
    qreal m_factor = 1;
    bool m_applying = false;
};
