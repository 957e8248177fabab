// What a test of the request pipeline or the session stands on: a fresh root
// scope, the fake plugins, the fake backend, and an open cache box in a
// temporary folder handed to the session.
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/cache_box_access.h"

struct SessionEnvironment {
    std::unique_ptr<FakeBackend> backend;
    FakePlugins fakes;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<BoxStore> boxes;
    Box *cache = nullptr;

    // The cache box starts with the saved language in it.
    bool start()
    {
        AppScope::instance().clear();
        fakes = installFakePlugins();
        backend = std::make_unique<FakeBackend>();
        if (!backend->start())
            return false;
        folder = std::make_unique<QTemporaryDir>();
        boxes = std::make_unique<BoxStore>(folder->path());
        cache = &boxes->openBox(QStringLiteral("orvane_cache_box"));
        cache->put(QStringLiteral("orvane_app_locale"), "en");
        AppScope::instance().get<CacheBoxAccess>().setCacheBox(cache);
        return true;
    }

    void stop()
    {
        AppScope::instance().clear();
        boxes.reset();
        backend.reset();
    }

    QString stored(const char *key) const { return fakes.secureStorage->values.value(QString::fromLatin1(key)); }
};
