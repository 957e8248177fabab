// What a booking test stands on: a fresh root scope with the fake plugins and
// the fake backend behind the shared client, the snack bar's messages as
// they are shown. runUntil (from the front desk's tests) runs the event loop
// until a condition holds.
#pragma once

#include <QStringList>
#include <QTest>
#include <memory>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "front_desk_environment.h"
#include "net/api_client.h"
#include "ui/snack_bar.h"

struct BookingEnvironment {
    std::unique_ptr<FakeBackend> backend;
    FakePlugins fakes;
    // Every snack-bar message shown since start(), with its colour.
    QStringList snacks;
    QList<QColor> snackColours;

    bool start()
    {
        AppScope::instance().clear();
        snacks.clear();
        snackColours.clear();
        fakes = installFakePlugins();
        backend = std::make_unique<FakeBackend>();
        if (!backend->start())
            return false;
        useBaseUrl(backend->baseUrl().toString());
        SnackBar &snackBar = AppScope::instance().get<SnackBar>();
        QObject::connect(&snackBar, &SnackBar::currentChanged, &snackBar, [this, &snackBar] {
            if (snackBar.showing()) {
                snacks.append(snackBar.text());
                snackColours.append(snackBar.colour());
                snackBar.dismiss();
            }
        });
        return true;
    }

    void useBaseUrl(const QString &baseUrl)
    {
        AppScope::instance().install(std::make_shared<ApiClient>(ApiClientConfig{baseUrl, {}, {}}));
    }

    void stop()
    {
        AppScope::instance().clear();
        backend.reset();
    }

    void on(const QByteArray &method, const QString &path, int status, const QByteArray &body, int delayMs = 0)
    {
        backend->on(method, path, ScriptedReply::json(status, body, delayMs));
    }
    int count(const QString &path) const { return int(backend->requestsTo(path).size()); }
};
