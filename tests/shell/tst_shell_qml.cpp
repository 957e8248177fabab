// Qt Quick Tests of the shell's overlays and snack bar, with fake plugins and
// HOME in a temporary folder.
#include <QTemporaryDir>
#include <QtQuickTest>

#include "fake_plugins.h"

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("HOME", m_home.path().toUtf8());
        installFakePlugins();
    }

private:
    QTemporaryDir m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shell_qml, Setup)
#include "tst_shell_qml.moc"
