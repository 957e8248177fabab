// Quick Tests of signing out from a screen, with a secure storage that QML
// can tell to refuse the wipe (`secureStorage.failDeletes`).
#include "quick_test_main.h"

#include "plugin_registry.h"
#include "quick_session_setup.h"

class SignOutSetup : public QuickSessionSetup
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QuickSessionSetup::qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("secureStorage"),
                                                  PluginRegistry::instance().get<SecureStorage>());
    }
};

ORVANE_QUICK_TEST_MAIN(tst_sign_out_quick, SignOutSetup)
#include "tst_sign_out_quick.moc"
