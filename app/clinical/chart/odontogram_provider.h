// `odontogramProvider`: one OdontogramNotifier per clinical record, created
// at the first use of its record id (which starts its load) and kept for the
// process. At a change of user every chart is forgotten; the next use of a
// record loads it again for the new user. `selectedToothProvider`: the FDI
// number of the selected tooth, 11 at start, written only by the chart.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>
#include <map>
#include <memory>

#include "odontogram_notifier.h"

class AppScope;
class ApiClient;

class OdontogramProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit OdontogramProvider(AppScope &scope);
    static OdontogramProvider *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE OdontogramNotifier *forRecord(int recordId);
    // Puts every surface of the tooth into `chosen` (the quick-control sheet).
    Q_INVOKABLE void applyStateToTooth(int recordId, int fdi, Odontogram::ToothSurfaceState chosen);

private:
    void resetUserData();

    ApiClient &m_client;
    std::map<int, std::unique_ptr<OdontogramNotifier>> m_notifiers;
    // Records loaded since the last change of user.
    std::map<int, bool> m_loaded;
};

class SelectedToothProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fdi READ fdi WRITE setFdi NOTIFY fdiChanged)
public:
    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML and C++ on one tooth.
    explicit SelectedToothProvider(AppScope &) {}
    static SelectedToothProvider *create(QQmlEngine *, QJSEngine *);

    int fdi() const { return m_fdi; }
    void setFdi(int fdi);

signals:
    void fdiChanged();

private:
    int m_fdi = 11;
};

OdontogramProvider &odontogramProvider();
SelectedToothProvider &selectedToothProvider();
