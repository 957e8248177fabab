// Quick tests of the front desk screen and the waiting-room TV against a
// fake notifier written in QML. The fake holds the real state type, built
// here from rows in the backend's own form (`fixtures.state({...})`), and
// the print link is caught by the recording URL launcher (`fixtures.launched()`).
// The fakes are objects of the types the screens take (module `fakes`): QML
// can make these, and the fakes' own functions stand in for the real calls.
#include "quick_test_main.h"
#include <QQmlContext>
#include <QQmlEngine>

#include "core/app_scope.h"
#include "data/reply_lists.h"
#include "fake_plugins.h"
#include "front_desk_notifier_base.h"
#include "made_by_qml.h"
#include "net/build_environment.h"
#include "operations/launchers/operations_launchers.h"
#include "reception/front_desk/front_desk_actions.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_state.h"
#include "reception/front_desk/reception_launchers.h"
#include "shell/router/app_router.h"

namespace {
QList<Json> jsonList(const QVariant &value)
{
    QList<Json> list;
    for (const QVariant &item : value.toList())
        list.append(variantToJson(item));
    return list;
}
}

class ScreenFixtures : public QObject
{
    Q_OBJECT
public:
    // Fields: waiting and inChair (rows as the live queue sends them),
    // isLoading, totalToday, doctorList, searchResults, pendingTasks (the
    // till's bills), selectedDoctorId, queueFromHub, queueFromCache,
    // queueReplyUnreadable, searchMatchedNone.
    Q_INVOKABLE QVariant state(const QVariantMap &fields) const
    {
        FrontDeskState state;
        state.waiting = parseQueueEntries(variantToJson(fields.value(QStringLiteral("waiting"), QVariantList())));
        state.inChair = parseQueueEntries(variantToJson(fields.value(QStringLiteral("inChair"), QVariantList())));
        state.isLoading = fields.value(QStringLiteral("isLoading")).toBool();
        state.totalToday = fields.value(QStringLiteral("totalToday")).toInt();
        state.doctorList = jsonList(fields.value(QStringLiteral("doctorList")));
        state.searchResults = jsonList(fields.value(QStringLiteral("searchResults")));
        state.pendingTasks = jsonList(fields.value(QStringLiteral("pendingTasks")));
        const QVariant doctor = fields.value(QStringLiteral("selectedDoctorId"));
        if (doctor.isValid() && !doctor.isNull())
            state.selectedDoctorId = doctor.toInt();
        state.queueFromHub = fields.value(QStringLiteral("queueFromHub")).toBool();
        state.queueFromCache = fields.value(QStringLiteral("queueFromCache")).toBool();
        state.queueReplyUnreadable = fields.value(QStringLiteral("queueReplyUnreadable")).toBool();
        state.searchMatchedNone = fields.value(QStringLiteral("searchMatchedNone")).toBool();
        return QVariant::fromValue(state);
    }

    Q_INVOKABLE QStringList launched() const
    {
        QStringList urls;
        for (const QUrl &url : m_plugins.urlLauncher->launched)
            urls.append(url.toString());
        return urls;
    }
    Q_INVOKABLE void clearLaunched() { m_plugins.urlLauncher->launched.clear(); }
    Q_INVOKABLE void setLaunchResult(bool opens) { m_plugins.urlLauncher->result = opens; }
    Q_INVOKABLE QString baseUrl() const { return resolveBaseUrl(); }

    FakePlugins m_plugins;
};

// The scope's launchers, actions and router, made by QML.
class ReceptionLaunchersBase : public MadeByQml<ReceptionLaunchers>
{
    Q_OBJECT using MadeByQml::MadeByQml;
};
class FrontDeskActionsBase : public MadeByQml<FrontDeskActions>
{
    Q_OBJECT using MadeByQml::MadeByQml;
};
class OperationsLaunchersBase : public MadeByQml<OperationsLaunchers>
{
    Q_OBJECT using MadeByQml::MadeByQml;
};
class AppRouterBase : public MadeByQml<AppRouter>
{
    Q_OBJECT using MadeByQml::MadeByQml;
};

class FrontDeskScreenSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_fixtures.m_plugins = installFakePlugins();
        qmlRegisterType<FrontDeskNotifierBase>("fakes", 1, 0, "FrontDeskNotifierBase");
        qmlRegisterType<ReceptionLaunchersBase>("fakes", 1, 0, "ReceptionLaunchersBase");
        qmlRegisterType<FrontDeskActionsBase>("fakes", 1, 0, "FrontDeskActionsBase");
        qmlRegisterType<OperationsLaunchersBase>("fakes", 1, 0, "OperationsLaunchersBase");
        qmlRegisterType<AppRouterBase>("fakes", 1, 0, "AppRouterBase");
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->rootContext()->setContextProperty("fixtures", &m_fixtures); }
    void cleanupTestCase() { AppScope::instance().clear(); }

private:
    ScreenFixtures m_fixtures;
};

ORVANE_QUICK_TEST_MAIN(tst_front_desk_screen_quick, FrontDeskScreenSetup)

#include "front_desk_screen_setup.moc"
