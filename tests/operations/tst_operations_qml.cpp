// Qt Quick Tests of the back-office screens (the till tab, its close dialog,
// the point-of-sale sheet, the pricing catalog sheet, the receipt dialogs)
// against the fake backend, handed to QML as `OpsBackend`.
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include "backend_for_qml.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("HOME", m_home.path().toUtf8());
        installFakePlugins();
        m_backend.start();
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{m_backend.baseUrl().toString(), std::nullopt, {}}));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("OpsBackend"), &m_forQml);
    }

private:
    QTemporaryDir m_home;
    FakeBackend m_backend;
    BackendForQml m_forQml{m_backend};
};

QUICK_TEST_MAIN_WITH_SETUP(tst_operations_qml, Setup)
#include "tst_operations_qml.moc"
