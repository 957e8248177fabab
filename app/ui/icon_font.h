// The Material Icons font that draws the shell's glyphs by name (its
// ligatures turn "dashboard" into the dashboard icon). It is loaded once from
// <data>/fonts/icons. QML: `IconFont.family`; MaterialIcon draws one glyph.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class AppScope;

// Loads the .ttf files of `folder` once and returns the family they declare
// ("Material Icons" when none loaded, so an installed copy still serves).
QString loadIconFont(const QString &folder);

class IconFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    explicit IconFont(AppScope &) {}
    static IconFont *create(QQmlEngine *engine, QJSEngine *js);
    QString family() const { return m_family; }

private:
    QString m_family;
};
