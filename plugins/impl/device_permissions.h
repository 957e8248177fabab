// Permissions of a desktop: the microphone is granted when an input exists.
#pragma once

#include "permissions.h"

class DevicePermissions : public Permissions
{
    Q_OBJECT
public:
    using Permissions::Permissions;
    Status microphoneStatus() const override;
};
