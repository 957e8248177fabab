// Releases a QObject through the event loop. A coroutine resumed inside a
// reply's finished signal must not delete the reply (or its manager) while
// Qt is still emitting from it.
#pragma once

#include <QObject>
#include <memory>

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <typename T>
using LaterPtr = std::unique_ptr<T, DeleteLater>;
