// One run of the program's root for the shell's suites (start-up, root):
// RootApp in a window of its own, and whether the gate built the
// application's tree mirrored.
//
// The header goes into the test's SOURCES so that its moc is generated.
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <optional>

// Records whether the application's tree was mirrored when the gate built it.
class BuildRecorder : public QObject
{
    Q_OBJECT
public:
    QObject *loader = nullptr;
    std::optional<bool> mirroredWhenBuilt;
public slots:
    void record()
    {
        if (auto *item = loader->property("item").value<QQuickItem *>(); item && !mirroredWhenBuilt)
            mirroredWhenBuilt = item->property("mirrored").toBool();
    }
};

// One run of the program's root: an engine and a window holding RootApp.
struct RootRun {
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    QQuickItem *root = nullptr;
    BuildRecorder built;

    RootRun()
    {
        engine->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        window->resize(1200, 800);
        QQmlComponent component(engine.get());
        component.setData("import app\nRootApp {}\n", QUrl());
        QObject *created = component.beginCreate(engine->rootContext());
        root = qobject_cast<QQuickItem *>(created);
        if (!root) {
            qWarning().noquote() << component.errorString();
            return;
        }
        root->setParentItem(window->contentItem());
        // Watch the gate before start-up runs (it may finish within completeCreate).
        built.loader = root->findChild<QObject *>(QStringLiteral("application"));
        QObject::connect(built.loader, SIGNAL(loaded()), &built, SLOT(record()));
        component.completeCreate();
        window->show();
    }
    ~RootRun()
    {
        delete root;
        engine.reset();
        window.reset();
    }

    QQuickItem *applicationItem() const
    {
        return built.loader ? built.loader->property("item").value<QQuickItem *>() : nullptr;
    }
    QQuickItem *failurePage() const
    {
        auto *loader = root->findChild<QObject *>(QStringLiteral("startupFailure"));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
};
