// The operating system's open-file dialog behind a small interface, so that
// tests put a fake in its place:
//
//   AppScope::instance().install<FilePicker>(std::make_shared<FakeFilePicker>());
//   std::optional<QString> path = co_await filePickerProvider().pickImage(dialogItem);
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include <QCoro/QCoroTask>

class FilePicker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // One image file (jpg, jpeg, png or webp) as a local path; none when the
    // user cancels. `context` is the QML item asking: the dialog opens over
    // its window. Raises std::runtime_error when no dialog can be opened.
    virtual QCoro::Task<std::optional<QString>> pickImage(QObject *context) = 0;
    // One file with one of `extensions` (without the dot); the same rules.
    // A picker that offers only images raises std::runtime_error.
    virtual QCoro::Task<std::optional<QString>> pickFile(QObject *context, QStringList extensions);
};

// The picker of the root scope: the one installed, else the QtQuick.Dialogs
// file dialog, created on first use.
FilePicker &filePickerProvider();

// The QtQuick.Dialogs FileDialog, built in the asking item's QML engine.
class QuickFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;
    QCoro::Task<std::optional<QString>> pickImage(QObject *context) override;
    QCoro::Task<std::optional<QString>> pickFile(QObject *context, QStringList extensions) override;
};
