// The home screen loads the doctor's day: the shared client points at a
// loopback port where nothing listens, so no request leaves the machine.
#include "quick_test_main.h"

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

ORVANE_QUICK_TEST_MAIN(router_view, Setup)
#include "tst_router_view.moc"
