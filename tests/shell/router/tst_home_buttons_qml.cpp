// Qt Quick Tests of the screens' "home" buttons: `navigation` in QML is a
// stand-in for the router that records where it was sent and answers the
// start screen of a signed-in role it is told; `navigation.install()` makes
// it the screens' Navigation (after the module, whose loading installs the
// router, and before a screen first asks for it).
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>

#include "quick_test_main.h"
#include "ui/navigation.h"

namespace {
class RecordingNavigation : public Navigation
{
    Q_OBJECT
public:
    void go(const QString &location, const QVariant &) override { m_locations.append(location); }
    void push(const QString &location, const QVariant &) override { m_locations.append(location); }
    bool pop() override { return false; }
    bool canPop() const override { return false; }
    QString startLocation() const override { return m_start; }

    Q_INVOKABLE void install() const;
    Q_INVOKABLE QStringList locations() const { return m_locations; }
    Q_INVOKABLE void reset(const QString &start)
    {
        m_start = start;
        m_locations.clear();
    }

private:
    QString m_start = QStringLiteral("/dossier");
    QStringList m_locations;
};

RecordingNavigation &recorder()
{
    static RecordingNavigation navigation;
    return navigation;
}

void RecordingNavigation::install() const
{
    Navigation::setInstance([]() -> Navigation & { return recorder(); });
}
}

class HomeButtonsSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("navigation"), &recorder());
    }
};

ORVANE_QUICK_TEST_MAIN(tst_home_buttons_qml, HomeButtonsSetup)

#include "tst_home_buttons_qml.moc"
