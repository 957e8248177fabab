// Permission checks of the desktop: the microphone is available when an input
// device exists (desktop systems grant access per device, not per app).
#pragma once

#include <QObject>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT Permissions : public QObject
{
    Q_OBJECT
public:
    enum class Status { granted, denied };
    static constexpr const char *registrarName = "permissions";
    using QObject::QObject;

    virtual Status microphoneStatus() const = 0;
};
