// The home screen loads the doctor's day: the shared client points at a
// loopback port where nothing listens, so no request leaves the machine.
#include <QtQuickTest>

#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/api_client.h"

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        installFakePlugins();
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{QStringLiteral("http://127.0.0.1:9/"), std::nullopt, {}}));
    }
    void cleanupTestCase() { AppScope::instance().clear(); }
};

QUICK_TEST_MAIN_WITH_SETUP(router_view, Setup)
#include "tst_router_view.moc"
