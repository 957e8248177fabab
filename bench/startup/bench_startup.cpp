// Start-up of the real program against an empty Qt Quick + Material window,
// in alternating runs under one Xvfb, with a private session bus, an
// unlocked keyring and a temporary HOME (as scripts/run sets them up).
//
// Each run execs the program and grabs the screen until it shows more than the
// window's background (a window can be mapped before it has content, so the
// moment the window appears says nothing): the pixels that changed since
// before the exec, less those of the most common changed colour, must number
// at least `contentPixels`. At that moment it reads
// the resident set and the anonymous memory from /proc/<pid>/smaps_rollup, then
// ends the process. The program is probed from outside only: it runs exactly
// as a user starts it.
//
//   bench_startup [pairs=10] [--program PATH] [--frames DIR]
//
// Without a display it runs itself again under xvfb-run and dbus-run-session.
// --program runs another build of the program (build/Orvane by default).
// --frames writes the first frame with content of the last run of each kind
// to DIR, to check by eye what was detected.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
constexpr const char *inSessionFlag = "--in-session";
constexpr int contentPixels = 500;
constexpr int colourTolerance = 8;
constexpr qint64 runTimeoutMs = 30000;

struct Sample {
    double shownMs = 0;    // first change of the screen (the window mapped)
    double contentMs = 0;  // first frame with content
    double rssMb = 0;
    double anonymousMb = 0;
};

struct Kind {
    const char *name;
    QString program;
    std::vector<Sample> samples;
    QImage lastFrame;
};

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= colourTolerance && std::abs(qGreen(a) - qGreen(b)) <= colourTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= colourTolerance;
}

enum class Frame { Unchanged, Background, Content };

// Compares a grab with the screen before the exec: the most common changed
// colour (counted on a sample) is the window's background; enough other
// changed pixels are content.
Frame classify(const QImage &frame, const QImage &reference)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(frame.constBits());
    const auto *before = reinterpret_cast<const QRgb *>(reference.constBits());
    const qsizetype count = frame.sizeInBytes() / qsizetype(sizeof(QRgb));
    QHash<QRgb, int> sample;
    for (qsizetype i = 0; i < count; i += 7) {
        if (pixels[i] != before[i])
            ++sample[pixels[i]];
    }
    if (sample.isEmpty())
        return Frame::Unchanged;
    QRgb background = sample.cbegin().key();
    int best = 0;
    for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            background = it.key();
        }
    }
    int others = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (pixels[i] != before[i] && !near(pixels[i], background) && ++others >= contentPixels)
            return Frame::Content;
    }
    return Frame::Background;
}

// Rss and Anonymous of smaps_rollup, in MB.
std::optional<std::pair<double, double>> memoryOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    double rss = -1;
    double anonymous = -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            rss = fields[1].toDouble() / 1024.0;
        else if (fields[0] == "Anonymous:")
            anonymous = fields[1].toDouble() / 1024.0;
    }
    if (rss < 0 || anonymous < 0)
        return std::nullopt;
    return std::pair{rss, anonymous};
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

std::optional<Sample> runOnce(Kind &kind)
{
    const QImage reference = grabScreen();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(kind.program, {});
    if (!process.waitForStarted(5000)) {
        std::fprintf(stderr, "%s: could not start %s\n", kind.name, qPrintable(kind.program));
        return std::nullopt;
    }
    Sample sample;
    bool shown = false;
    while (clock.elapsed() < runTimeoutMs) {
        if (process.state() != QProcess::Running) {
            std::fprintf(stderr, "%s: exited before its first frame with content\n", kind.name);
            return std::nullopt;
        }
        const QImage frame = grabScreen();
        const double at = double(clock.nsecsElapsed()) / 1e6;
        const Frame seen = classify(frame, reference);
        if (seen != Frame::Unchanged && !shown) {
            shown = true;
            sample.shownMs = at;
        }
        if (seen == Frame::Content) {
            const auto memory = memoryOf(process.processId());
            sample.contentMs = at;
            kind.lastFrame = frame;
            stop(process);
            if (!memory) {
                std::fprintf(stderr, "%s: could not read its memory\n", kind.name);
                return std::nullopt;
            }
            sample.rssMb = memory->first;
            sample.anonymousMb = memory->second;
            return sample;
        }
        QThread::msleep(1);
    }
    stop(process);
    std::fprintf(stderr, "%s: no frame with content within %lld ms\n", kind.name, runTimeoutMs);
    return std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Field> double medianOf(const Kind &kind, Field field)
{
    std::vector<double> values;
    for (const Sample &sample : kind.samples)
        values.push_back(sample.*field);
    return median(values);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().trimmed());
}

// Starts the keyring daemon on the private bus, unlocked with a password made
// for this run; the daemon ends with the bus.
bool startKeyring()
{
    QProcess keyring;
    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!keyring.waitForStarted(5000))
        return false;
    keyring.write(QByteArray::number(QRandomGenerator::system()->generate64(), 16));
    keyring.closeWriteChannel();
    return keyring.waitForFinished(10000) && keyring.exitCode() == 0;
}

[[noreturn]] void runInsideDisplayAndBus(int argc, char **argv)
{
    std::vector<char *> command = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                   const_cast<char *>("-s"),
                                   const_cast<char *>("-screen 0 1920x1080x24 -br -nolisten tcp"),
                                   const_cast<char *>("dbus-run-session"), const_cast<char *>("--"), argv[0],
                                   const_cast<char *>(inSessionFlag)};
    for (int i = 1; i < argc; ++i)
        command.push_back(argv[i]);
    command.push_back(nullptr);
    execvp(command[0], command.data());
    std::perror("xvfb-run");
    std::exit(2);
}

void printKind(const Kind &kind)
{
    std::printf("%-8s median: content %7.1f ms (window shown %6.1f ms)  RSS %6.1f MB  anonymous %5.1f MB\n",
                kind.name, medianOf(kind, &Sample::contentMs), medianOf(kind, &Sample::shownMs),
                medianOf(kind, &Sample::rssMb), medianOf(kind, &Sample::anonymousMb));
}
}

int main(int argc, char **argv)
{
    if (argc < 2 || qstrcmp(argv[1], inSessionFlag) != 0)
        runInsideDisplayAndBus(argc, argv);

    int pairs = 10;
    QString framesFolder;
    QString programPath;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            framesFolder = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--program") == 0 && i + 1 < argc)
            programPath = QString::fromLocal8Bit(argv[++i]);
        else
            pairs = std::max(1, std::atoi(argv[i]));
    }

    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("runtime"))) {
        std::fprintf(stderr, "cannot make a temporary HOME\n");
        return 2;
    }
    QFile(home.filePath(QStringLiteral("runtime")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "ORVANE_DATA_DIR"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "xcb");

    QGuiApplication application(argc, argv);
    if (!startKeyring()) {
        std::fprintf(stderr, "cannot start an unlocked keyring\n");
        return 2;
    }

    const QString folder = QCoreApplication::applicationDirPath();
    Kind program{"program", programPath.isEmpty() ? folder + QStringLiteral("/Orvane") : programPath, {}, {}};
    Kind empty{"empty", folder + QStringLiteral("/bench_startup_empty"), {}, {}};

    std::printf("load before: %s\n", qPrintable(loadAverage()));
    // One run of each first: it creates the keyring and the cache box and
    // warms the file cache, as on any start but the very first.
    if (!runOnce(program) || !runOnce(empty))
        return 1;
    for (int pair = 0; pair < pairs; ++pair) {
        Kind &first = pair % 2 ? empty : program;
        Kind &second = pair % 2 ? program : empty;
        for (Kind *kind : {&first, &second}) {
            const auto sample = runOnce(*kind);
            if (!sample)
                return 1;
            kind->samples.push_back(*sample);
        }
        const Sample &p = program.samples.back();
        const Sample &e = empty.samples.back();
        std::printf("pair %2d  program %7.1f ms %6.1f MB (anon %5.1f)  empty %7.1f ms %6.1f MB (anon %5.1f)\n",
                    pair + 1, p.contentMs, p.rssMb, p.anonymousMb, e.contentMs, e.rssMb, e.anonymousMb);
        std::fflush(stdout);
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    printKind(program);
    printKind(empty);
    std::printf("ratio    first frame with content %.2f  RSS %.2f  anonymous %.2f\n",
                medianOf(program, &Sample::contentMs) / medianOf(empty, &Sample::contentMs),
                medianOf(program, &Sample::rssMb) / medianOf(empty, &Sample::rssMb),
                medianOf(program, &Sample::anonymousMb) / medianOf(empty, &Sample::anonymousMb));
    if (!framesFolder.isEmpty()) {
        QDir().mkpath(framesFolder);
        program.lastFrame.save(QDir(framesFolder).filePath(QStringLiteral("program.png")));
        empty.lastFrame.save(QDir(framesFolder).filePath(QStringLiteral("empty.png")));
    }
    return 0;
}
