/*
 * Reads the list of audio inputs afresh on each call, caching nothing.
 */
#include "device_permissions.h"

#include <QAudioDevice>
#include <QMediaDevices>

Permissions::Status DevicePermissions::microphoneStatus() const
{
    return QMediaDevices::audioInputs().isEmpty() ? Status::denied : Status::granted;
}
