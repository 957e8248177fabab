// The program's root (RootApp in a window of a given size) for the tools that
// take pictures of screens: signed in against the fake backend, built from
// the module in data/, shown, given the time start-up takes, then switched to
// the wanted language. Header only: it is used by tools that link the
// application module.
//
//   FakeBackend backend;
//   if (!RootAppShot::signIn(backend, "DENTIST")) return 1;
//   RootAppShot shot;
//   if (!shot.open(1366, 768) || !shot.router()) return 1;
//   shot.router()->go("/home");
//   shot.setArabic(false);
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "shell/router/app_router.h"
#include "ui/locale_notifier.h"

struct RootAppShot {
    QQuickWindow window;
    QQmlEngine engine;
    QQuickItem *root = nullptr;

    // The program's root goes before the engine whose singletons its
    // bindings read (the window, declared first, would outlive both).
    ~RootAppShot() { delete root; }

    // A stored token, the profile of a user with `role` named `fullName`,
    // and the shared client pointed at `backend`, which is started here.
    static bool signIn(FakeBackend &backend, const char *role, const char *fullName = "سارة الأحمد")
    {
        FakePlugins fakes = installFakePlugins();
        fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("shot"));
        if (!backend.start())
            return false;
        backend.on("GET", QStringLiteral("/api/profile/"),
                   ScriptedReply::json(200,
                                       QByteArray(R"json({"status":"success","data":{"id":"3","full_name":")json")
                                           + fullName + R"json(","role":")json" + role + R"json("}})json"));
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));
        return true;
    }

    bool open(int width, int height)
    {
        window.resize(width, height);
        engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        engine.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_DATA_DIR "/")));
        QQmlComponent component(&engine);
        component.setData("import app\nRootApp {}\n", QUrl());
        root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        root->setParentItem(window.contentItem());
        window.show();
        QTest::qWait(2500);
        return true;
    }

    // Qt 6.4 builds the QML router itself (AppRouter can be built without
    // the scope): routes are opened on the instance the window draws.
    AppRouter *router() { return engine.singletonInstance<AppRouter *>(qmlTypeId("app", 1, 0, "AppRouter")); }

    void setArabic(bool arabic)
    {
        if (auto *locale = engine.singletonInstance<LocaleNotifier *>(qmlTypeId("app.ui", 1, 0, "AppLocale")))
            if (locale->isArabic() != arabic)
                locale->toggleLocale();
    }

    bool save(const QString &path) { return window.grabWindow().save(path); }
};
