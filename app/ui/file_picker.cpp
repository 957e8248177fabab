#include "file_picker.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <stdexcept>

#include <QCoro/QCoroSignal>

#include "core/app_scope.h"

namespace {
// Turns the dialog's accepted / rejected (or its end) into one signal.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool accepted = false;
public slots:
    void accept()
    {
        accepted = true;
        emit done();
    }
    void reject() { emit done(); }
signals:
    void done();
};

const char *dialogSource = R"qml(import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
})qml";
}

FilePicker &filePickerProvider()
{
    AppScope &scope = AppScope::instance();
    if (FilePicker *installed = scope.find<FilePicker>())
        return *installed;
    auto made = std::make_shared<QuickFilePicker>();
    scope.install<FilePicker>(made);
    return *made;
}

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QObject *, QStringList)
{
    throw std::runtime_error("this picker offers images only");
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickImage(QObject *context)
{
    QStringList images;
    images << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png") << QStringLiteral("webp");
    co_return co_await pickFile(context, std::move(images));
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pickFile(QObject *context, QStringList extensions)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        throw std::runtime_error("the file dialog has no window to open over");
    QQmlComponent component(engine);
    component.setData(dialogSource, QUrl());
    QPointer<QObject> dialog = component.beginCreate(qmlContext(context));
    if (!dialog)
        throw std::runtime_error(component.errorString().toStdString());
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString filter = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    dialog->setProperty("nameFilters", QStringList(filter));
    // Parented to the asking item, the dialog finds its window and goes with it.
    dialog->setParent(context);
    component.completeCreate();

    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    co_await qCoro(&outcome, &DialogOutcome::done);

    if (!dialog)
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    dialog->deleteLater();
    if (!outcome.accepted || !chosen.isLocalFile())
        co_return std::nullopt;
    co_return chosen.toLocalFile();
}

#include "file_picker.moc"
