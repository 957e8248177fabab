#include "quick_test_main.h"

#include <QMetaMethod>
#include <QMutex>
#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <cstdio>

namespace {
// What QML prints for a script error: "file:///…/Screen.qml:37: ReferenceError: …".
bool isScriptError(const QString &message)
{
    static const QRegularExpression pattern(QStringLiteral("\\b(ReferenceError|TypeError): "));
    return message.contains(pattern);
}

QMutex recordedLock;
QStringList recorded;

// Every warning of a test file's engine, as the engine reports it: Qt's test
// log takes over the process's message handler when the first test case
// starts, after the engine was handed over, so a handler installed here
// would hear nothing of a suite's first file.
void recordScriptErrors(const QList<QQmlError> &warnings)
{
    for (const QQmlError &warning : warnings) {
        const QString message = warning.toString();
        if (!isScriptError(message))
            continue;
        const char *function = QTest::currentTestFunction();
        const QMutexLocker locked(&recordedLock);
        recorded.append(QStringLiteral("%1: %2").arg(function ? QString::fromLatin1(function) + QStringLiteral("()")
                                                              : QStringLiteral("outside a test function"),
                                                     message));
    }
}

// Stands for the suite's set-up in Qt's runner: it calls the set-up's slots
// and listens to the warnings of each test file's engine.
class ScriptErrorGuard : public QObject
{
    Q_OBJECT
public:
    explicit ScriptErrorGuard(QObject *setup) : m_setup(setup) {}

public slots:
    void applicationAvailable() { forward("applicationAvailable()"); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        connect(engine, &QQmlEngine::warnings, engine, recordScriptErrors);
        forward("qmlEngineAvailable(QQmlEngine*)", Q_ARG(QQmlEngine *, engine));
    }
    void cleanupTestCase() { forward("cleanupTestCase()"); }

private:
    void forward(const char *signature, QGenericArgument argument = QGenericArgument(nullptr))
    {
        const int index = m_setup ? m_setup->metaObject()->indexOfMethod(signature) : -1;
        if (index >= 0)
            m_setup->metaObject()->method(index).invoke(m_setup, Qt::DirectConnection, argument);
    }

    QObject *m_setup;
};
}  // namespace

int quick_test::run(int argc, char **argv, const char *name, const char *sourceDir, QObject *setup)
{
    ScriptErrorGuard guard(setup);
    const int result = quick_test_main_with_setup(argc, argv, name, sourceDir, &guard);
    const QMutexLocker locked(&recordedLock);
    if (recorded.isEmpty())
        return result;
    std::fprintf(stderr, "FAIL!  : %s QML printed %lld script error(s):\n", name,
                 static_cast<long long>(recorded.size()));
    for (const QString &line : std::as_const(recorded))
        std::fprintf(stderr, "   %s\n", qPrintable(line));
    return result != 0 ? result : 1;
}

#include "quick_test_main.moc"
