// The operating system's open-file dialog behind a small interface, so that
// tests put a fake in its place:
//
//   AppScope::instance().install<FilePicker>(std::make_shared<FakeFilePicker>());
//   std::optional<QString> path = co_await filePickerProvider().pickImage(dialogItem, fieldName);
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include <QCoro/QCoroTask>

// What the dialog is opened with: the name of the field it fills as its
// title, the file kinds it offers (extensions without the dot), the folder
// it opens in and the direction it is laid out in.
struct FileDialogRequest {
    QString title;
    QStringList extensions;
    QString folder;
    bool rightToLeft = false;
};

class FilePicker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // One file the request offers as a local path; none when the user
    // cancels. `context` is the QML item asking: the dialog opens over its
    // window. Raises std::runtime_error when no dialog can be opened.
    virtual QCoro::Task<std::optional<QString>> pick(QObject *context, FileDialogRequest request) = 0;

    // One image file (jpg, jpeg, png or webp), or one file with one of
    // `extensions`, for the field named `title`: the dialog opens in the
    // user's pictures folder and in the asking item's direction.
    QCoro::Task<std::optional<QString>> pickImage(QObject *context, QString title);
    QCoro::Task<std::optional<QString>> pickFile(QObject *context, QStringList extensions, QString title);

    // The request for `extensions` and `title` asked from `context`.
    static FileDialogRequest requestFor(QObject *context, QStringList extensions, QString title);
};

// The user's Pictures folder, or the home folder when there is none.
QString picturesFolder();

// The picker of the root scope: the one installed, else the QtQuick.Dialogs
// file dialog, created on first use.
FilePicker &filePickerProvider();

// The QtQuick.Dialogs FileDialog, built in the asking item's QML engine. Once
// it closes, the keyboard goes back to the item that had it.
class QuickFilePicker : public FilePicker
{
    Q_OBJECT
public:
    using FilePicker::FilePicker;
    QCoro::Task<std::optional<QString>> pick(QObject *context, FileDialogRequest request) override;
};
