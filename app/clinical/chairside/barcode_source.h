// Where the implant scanner's codes come from. A source reports each frame
// in which it read at least one code, with the raw texts in reading order.
// CameraBarcodeSource is the machine's camera; tests use a fake.
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

class BarcodeSource : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // False on a machine without a camera: codes are then typed.
    Q_PROPERTY(bool hasCamera READ hasCamera NOTIFY hasCameraChanged)
public:
    using QObject::QObject;
    virtual bool hasCamera() const = 0;

signals:
    void hasCameraChanged();
    void detected(const QStringList &codes);
};
