#include "file_picker.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

#include <QCoro/QCoroSignal>

#include "core/app_scope.h"
#include "ui/focus_return.h"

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

const char *dialogSource = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
})qml";

// Whether `context` is laid out right to left: its own mirroring, inherited
// from the screen it stands in.
bool mirrored(QObject *context)
{
    auto *item = qobject_cast<QQuickItem *>(context);
    if (!item)
        return false;
    const QVariant control = item->property("mirrored");
    if (control.isValid())
        return control.toBool();
    return QQmlProperty(item, QStringLiteral("LayoutMirroring.enabled"), qmlContext(item)).read().toBool();
}

// The dialog drawn in the window where the platform has no dialog of its
// own, once opened: the one shown among those in the window (dialogs opened
// earlier stay there hidden); null for a dialog of the platform.
QObject *shownWindowDialog(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    const QList<QObject *> children = window->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly);
    for (QObject *child : children)
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            return child;
    return nullptr;
}

// That dialog stands in the window's overlay, outside the screen's mirrored
// tree: it is mirrored itself. `imports` knows LayoutMirroring.
void mirror(QObject *windowDialog, QQmlContext *imports)
{
    auto *content = qvariant_cast<QQuickItem *>(windowDialog->property("contentItem"));
    QQuickItem *frame = content ? content->parentItem() : nullptr;
    if (!frame)
        return;
    QQmlProperty(frame, QStringLiteral("LayoutMirroring.enabled"), imports).write(true);
    QQmlProperty(frame, QStringLiteral("LayoutMirroring.childrenInherit"), imports).write(true);
}
}

QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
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

FileDialogRequest FilePicker::requestFor(QObject *context, QStringList extensions, QString title)
{
    return {std::move(title), std::move(extensions), picturesFolder(), mirrored(context)};
}

QCoro::Task<std::optional<QString>> FilePicker::pickImage(QObject *context, QString title)
{
    QStringList images;
    images << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png") << QStringLiteral("webp");
    co_return co_await pick(context, requestFor(context, std::move(images), std::move(title)));
}

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QObject *context, QStringList extensions, QString title)
{
    co_return co_await pick(context, requestFor(context, std::move(extensions), std::move(title)));
}

QCoro::Task<std::optional<QString>> QuickFilePicker::pick(QObject *context, FileDialogRequest request)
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
    for (const QString &extension : request.extensions)
        patterns.append(QStringLiteral("*.") + extension);
    const QString filter = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    dialog->setProperty("nameFilters", QStringList(filter));
    dialog->setProperty("title", request.title);
    if (!request.folder.isEmpty())
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(request.folder));
    // Parented to the asking item, the dialog finds its window and goes with it.
    dialog->setParent(context);
    component.completeCreate();

    // Where the keyboard was: it goes back there once the dialog closes.
    auto *item = qobject_cast<QQuickItem *>(context);
    QQuickWindow *window = item ? item->window() : nullptr;
    const FocusReturn::Mark back =
        FocusReturn::markOf(window && window->activeFocusItem() ? window->activeFocusItem() : item);

    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    const QPointer<QObject> windowDialog = shownWindowDialog(window);
    if (windowDialog && request.rightToLeft)
        mirror(windowDialog, qmlContext(dialog));
    // The window's dialog, once closed (its exit played), gives the keyboard
    // to the window, to no control: it goes back where it was.
    DialogOutcome gone;
    if (windowDialog) {
        QObject::connect(windowDialog, SIGNAL(closed()), &gone, SLOT(accept()));
        QObject::connect(windowDialog, SIGNAL(destroyed()), &gone, SLOT(accept()));
    }
    co_await qCoro(&outcome, &DialogOutcome::done);
    const bool byKey = FocusReturn::lastPressWasKey();
    if (windowDialog && !gone.accepted)
        co_await qCoro(&gone, &DialogOutcome::done);
    FocusReturn::giveBackTo(back, nullptr, byKey);
    if (!dialog)
        co_return std::nullopt;
    const QUrl chosen = dialog->property("selectedFile").toUrl();
    dialog->deleteLater();
    if (!outcome.accepted || !chosen.isLocalFile())
        co_return std::nullopt;
    co_return chosen.toLocalFile();
}

#include "file_picker.moc"
