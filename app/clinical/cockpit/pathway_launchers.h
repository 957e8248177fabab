// The procedure pathway sheets, opened for a clinical record and, for the
// sheets bound to a tooth, its FDI number (0 for none). ToothSheets and the
// quick actions open them here. QML: `PathwayLaunchers`. Each completes when
// its sheet closes.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class AppScope;

// `category`: "restorative", "rct", "implant", "bleaching", "pediatric",
// "perio", "prostho", "oral_surgery" or "ortho".
QCoro::Task<void> showPathwaySheet(QString category, int recordId, int fdi = 0);
QCoro::Task<void> showRestorativeSheet(int recordId, int fdi);
QCoro::Task<void> showRootCanalSheet(int recordId, int fdi);
QCoro::Task<void> showImplantSurgerySheet(int recordId, int fdi);

class PathwayLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PathwayLaunchers(AppScope &) {}
    static PathwayLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE QCoro::QmlTask showPathwaySheet(const QString &category, int recordId, int fdi = 0) const
    {
        return ::showPathwaySheet(category, recordId, fdi);
    }
};
