// Quick tests of the booking pages against the fake backend, with a file
// picker that records what each dialog was asked with (`picker` in QML).
#include "quick_backend_setup.h"

#include "ui/file_picker.h"

// Records the request of each opening and answers `next` (empty: cancelled),
// or, with `real`, opens the window's own dialog with that request.
class RecordingFilePicker : public FilePicker
{
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count NOTIFY asked)
    Q_PROPERTY(QString title READ title NOTIFY asked)
    Q_PROPERTY(QString folder READ folder NOTIFY asked)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY asked)
    Q_PROPERTY(QString picturesFolder READ picturesFolderNow CONSTANT)
    Q_PROPERTY(QString next MEMBER next)
    Q_PROPERTY(bool real MEMBER real)
public:
    int count = 0;
    QString next;
    bool real = false;
    FileDialogRequest last;

    QString title() const { return last.title; }
    QString folder() const { return last.folder; }
    bool rightToLeft() const { return last.rightToLeft; }
    static QString picturesFolderNow() { return picturesFolder(); }

    QCoro::Task<std::optional<QString>> pick(QObject *context, FileDialogRequest request) override
    {
        last = request;
        ++count;
        emit asked();
        if (real) {
            QuickFilePicker dialog;
            co_return co_await dialog.pick(context, std::move(request));
        }
        co_return next.isEmpty() ? std::nullopt : std::optional<QString>(next);
    }

signals:
    void asked();
};

class BookingScreensSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_backend.applicationAvailable();
        AppScope::instance().install<FilePicker>(m_picker);
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_backend.qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty("picker", m_picker.get());
    }
    void cleanupTestCase() { m_backend.cleanupTestCase(); }

private:
    QuickBackendSetup m_backend;
    std::shared_ptr<RecordingFilePicker> m_picker = std::make_shared<RecordingFilePicker>();
};

ORVANE_QUICK_TEST_MAIN(tst_booking_screens, BookingScreensSetup)

#include "booking_screens_setup.moc"
