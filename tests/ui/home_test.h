// What the suites of the shared controls, the start-up and the root window
// stand on: each test runs in an empty temporary HOME with the fake plugins
// installed, and the root scope is cleared after it. HomeQuickSetup gives a
// Qt Quick Test the same HOME and plugins for the whole run.
//
// The header goes into the test's SOURCES so that its moc is generated; a
// suite derives from HomeTest and lists its test functions as private slots.
//
//   #include "home_test.h"
//   ORVANE_QUICK_TEST_MAIN(tst_name, HomeQuickSetup)
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/app_scope.h"
#include "fake_plugins.h"

class HomeTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<QTemporaryDir> m_home;
    FakePlugins m_fakes;

private slots:
    void initTestCase() { qunsetenv("XDG_CONFIG_HOME"); }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        m_fakes = installFakePlugins();
    }

    void cleanup() { AppScope::instance().clear(); }
};

class HomeQuickSetup : public QObject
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
