// A fresh root scope for a C++ test: the fake plugins, a started fake
// backend and the shared client pointed at it.
//
//   void init() { backend = startScopedBackend(&fakes); QVERIFY(backend); }
//   void cleanup() { AppScope::instance().clear(); backend.reset(); }
#pragma once

#include <memory>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"

// Null when the backend could not listen.
inline std::unique_ptr<FakeBackend> startScopedBackend(FakePlugins *fakes = nullptr, ApiTimeouts limits = {})
{
    AppScope::instance().clear();
    FakePlugins installed = installFakePlugins();
    if (fakes)
        *fakes = installed;
    auto backend = std::make_unique<FakeBackend>();
    if (!backend->start())
        return nullptr;
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, limits}));
    return backend;
}
