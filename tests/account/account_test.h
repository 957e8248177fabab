// What the account suites (staff, auth, formularies) stand on: a fresh
// session environment with English as the saved language and the shared
// client pointed at the fake backend, a temporary folder for picked files, a
// file picker the test answers for, and readers of what was sent.
//
// The header goes into the test's SOURCES so that its moc is generated; a
// suite derives from AccountTest and lists its test functions as private
// slots.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include "net/api_client.h"
#include "session_environment.h"
#include "task_outcome.h"
#include "ui/file_picker.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

// The text of one field of a recorded multipart body; none when absent.
inline std::optional<QString> formField(const QByteArray &body, const QByteArray &name)
{
    const QByteArray marker = "name=\"" + name + "\"";
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = body.indexOf("\r\n--", start);
    return QString::fromUtf8(body.mid(start, end - start));
}

class FakeFilePicker : public FilePicker
{
public:
    std::optional<QString> next;
    bool fail = false;
    QCoro::Task<std::optional<QString>> pick(QObject *, FileDialogRequest) override
    {
        if (fail)
            throw std::runtime_error("no dialog");
        co_return std::optional<QString>(next);
    }
};

class AccountTest : public QObject
{
    Q_OBJECT

protected:
    SessionEnvironment env;
    std::unique_ptr<FakeBackend> &backend = env.backend;
    QTemporaryDir files;

    AppScope &scope() { return AppScope::instance(); }
    SnackBar &snackBar() { return scope().get<SnackBar>(); }

    Json sentJson(const QString &path) const
    {
        const auto sent = backend->requestsTo(path);
        return sent.isEmpty() ? Json() : Json::parse(sent.constLast().body.toStdString());
    }

    QString writeFile(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("picture bytes");
        return path;
    }

private slots:
    void init()
    {
        QVERIFY(env.start());
        // The saved language of the environment: English.
        scope().install(std::make_shared<LocaleNotifier>(env.cache));
        scope().install(std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), std::nullopt, {}}));
    }

    void cleanup() { env.stop(); }
};
