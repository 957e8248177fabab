// Start-up of the real program against two floors, an empty Qt Quick +
// Material window and a replica of the program's splash (a bare window that
// draws the same fonts, logo, texts, progress bar and animations:
// SplashReplica.qml), in interleaved runs under one Xvfb, with a private
// session bus, an unlocked keyring and a temporary HOME (as scripts/run sets
// them up).
//
// Each run execs the program and grabs the screen until it shows drawn shapes
// (a window can be mapped before it has content, and its first frames may
// hold only a background, a gradient or soft decorative circles): a frame has
// content once at least `edgePixels` of the pixels that changed since before
// the exec differ in brightness (R + G + B, out of 765) by more than
// `edgeStep` from their left neighbour, itself changed, as at the edges of
// text, icons and controls. At that moment it reads the resident set and the anonymous
// memory from /proc/<pid>/smaps_rollup and the processor time the whole
// process has used, and reads the memory again 3 s later (the program then
// shows its sign-in screen, the floors still their content). The program is then followed to its sign-in screen
// (signed out, start-up leads there after the splash's delays): the screen
// is shown at the first frame that matches the settled sign-in screen (one
// grabbed in the first, unmeasured run, 8 s after its start) but for a few
// pixels (the blinking caret); then a burst of keys is typed with real input
// events (xdotool, into the field that has the focus), and the sign-in screen
// is interactive at the first frame in which they changed at least half as
// many pixels of the field as they did in the settled screen of the first run.
// At that moment the processor time and memory are read again, and the
// process is ended. The program is probed from outside only: it runs exactly
// as a user starts it. The last lines put the program's first frame with
// content and its memory beside the replica's, then beside the empty
// window's, and its interactive sign-in (less the splash's 1,600 ms of
// delays) beside the empty window's first content, round by round.
//
//   bench_startup [rounds=10] [--program PATH] [--frames DIR]
//
// Without a display it runs itself again under xvfb-run and dbus-run-session.
// --program runs another build of the program (build/Orvane by default).
// --frames writes the first frame with content of the last run of each kind
// to DIR, to check by eye what was detected.
#include "bench_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
constexpr const char *inSessionFlag = "--in-session";
constexpr int edgePixels = 200;
constexpr int edgeStep = 40;
constexpr qint64 runTimeoutMs = 30000;
// The splash's own delays before it leaves for the sign-in screen.
constexpr double splashDelaysMs = 1600;
// When the unmeasured first run grabs its settled sign-in screen.
constexpr qint64 settledSignInMs = 8000;
// When, after the first frame with content, the memory is read again.
constexpr double laterMemoryMs = 3000;
// At most this many pixels may differ from the settled sign-in screen for a
// frame to show it (its caret blinks, its field's focus frame and its texts'
// entrance may not have ended; the splash differs in hundreds of thousands).
constexpr int signInTolerance = 1000;
// The typed keys must change at least this many pixels of the settled screen
// (a blinking caret changes a few tens).
constexpr int minimumTypedChange = 150;

struct Sample {
    double shownMs = 0;    // first change of the screen (the window mapped)
    double contentMs = 0;  // first frame with content
    double rssMb = 0;
    double anonymousMb = 0;
    double cpuMs = 0;  // user and system time of the process until then
    // The memory laterMemoryMs after the first frame with content.
    double laterRssMb = 0;
    double laterAnonymousMb = 0;
    // The program's sign-in screen: shown, then interactive (typed text drawn).
    double signInShownMs = 0;
    double interactiveMs = 0;
    double interactiveCpuMs = 0;
    double interactiveRssMb = 0;
};

struct Kind {
    const char *name;
    QString program;
    std::vector<Sample> samples;
    QImage lastFrame;
    // Followed to its interactive sign-in screen (the program, not the floor).
    bool signIn = false;
    QImage settledSignIn;  // grabbed by its first run
    // Where the typed keys changed the settled sign-in screen, and how many
    // pixels they changed there.
    QRect typedRegion;
    int typedChange = 0;
    QImage lastTyped;
};

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

enum class Frame { Unchanged, Background, Content };

int brightness(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

// Compares a grab with the screen before the exec: a changed frame has
// content when enough of its changed pixels stand at a sharp step of
// brightness from their left neighbour.
Frame classify(const QImage &frame, const QImage &reference)
{
    bool changed = false;
    int edges = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        const auto *before = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        for (int x = 1; x < frame.width(); ++x) {
            if (row[x] == before[x])
                continue;
            changed = true;
            // Both pixels must be the window's: its border on the screen is no content.
            if (row[x - 1] != before[x - 1] && std::abs(brightness(row[x]) - brightness(row[x - 1])) > edgeStep
                && ++edges >= edgePixels)
                return Frame::Content;
        }
    }
    return changed ? Frame::Background : Frame::Unchanged;
}

// The user and system time of a process, in ms.
std::optional<double> processorMsOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / ticks;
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

// The pixels inside `region` in which two grabs differ.
int differingPixels(const QImage &a, const QImage &b, const QRect &region)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *other = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = region.left(); x <= region.right(); ++x)
            count += row[x] != other[x];
    }
    return count;
}

// The smallest rectangle that holds every pixel in which two grabs differ.
QRect differingRegion(const QImage &a, const QImage &b)
{
    QRect region;
    for (int y = 0; y < a.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *other = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (row[x] != other[x])
                region |= QRect(x, y, 1, 1);
    }
    return region;
}

// The keys typed into the sign-in screen's focused field: one burst, sent
// without pauses between the keys, so that the time to their echo is the
// program's and not the typing's pace.
const QStringList typedKeys = {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"),
                               QStringLiteral("WWWW")};

// Reads the memory laterMemoryMs after the first content, once that time has
// come (`wait`: sleeps until then); false while it has not.
bool readLaterMemory(const QProcess &process, const QElapsedTimer &clock, Sample &sample, bool wait)
{
    if (sample.laterRssMb > 0)
        return true;
    const double due = sample.contentMs + laterMemoryMs;
    if (wait)
        while (double(clock.nsecsElapsed()) / 1e6 < due)
            QThread::msleep(5);
    if (double(clock.nsecsElapsed()) / 1e6 < due)
        return false;
    if (const auto memory = memoryOf(process.processId())) {
        sample.laterRssMb = memory->first;
        sample.laterAnonymousMb = memory->second;
    }
    return true;
}

// Follows a run past its first content to its interactive sign-in screen.
// The first run instead grabs the settled sign-in screen, types the keys into
// it and keeps where and how much they changed it.
bool followToSignIn(Kind &kind, QProcess &process, const QElapsedTimer &clock, Sample &sample)
{
    if (kind.settledSignIn.isNull()) {
        while (clock.elapsed() < settledSignInMs)
            QThread::msleep(20);
        kind.settledSignIn = grabScreen();
        QProcess::execute(QStringLiteral("xdotool"), typedKeys);
        QThread::msleep(500);
        const QImage typed = grabScreen();
        kind.typedRegion = differingRegion(kind.settledSignIn, typed);
        kind.typedChange = differingPixels(kind.settledSignIn, typed, kind.typedRegion);
        if (kind.typedChange < minimumTypedChange) {
            std::fprintf(stderr, "%s: typing into the settled sign-in screen changed %d pixels\n", kind.name,
                         kind.typedChange);
            typed.save(QDir::temp().filePath(QStringLiteral("bench_startup_typed.png")));
            return false;
        }
        return true;
    }
    QProcess typing;
    bool typed = false;
    double typedAt = 0;
    int closest = std::numeric_limits<int>::max();
    QImage shownFrame;
    QImage last;
    while (clock.elapsed() < runTimeoutMs && process.state() == QProcess::Running) {
        readLaterMemory(process, clock, sample, false);
        const QImage frame = grabScreen();
        const double at = double(clock.nsecsElapsed()) / 1e6;
        last = frame;
        if (!typed) {
            const int differing = differingPixels(frame, kind.settledSignIn, frame.rect());
            closest = std::min(closest, differing);
            if (differing <= signInTolerance) {
                sample.signInShownMs = at;
                shownFrame = frame;
                typing.start(QStringLiteral("xdotool"), typedKeys);
                typed = true;
                typedAt = at;
            }
        } else if (differingPixels(frame, shownFrame, kind.typedRegion) * 2 >= kind.typedChange) {
            // Half of what the keys changed in the settled screen: more than
            // the caret's blink, less than the keys' glyphs.
            sample.interactiveMs = at;
            sample.interactiveCpuMs = processorMsOf(process.processId()).value_or(-1);
            if (const auto memory = memoryOf(process.processId()))
                sample.interactiveRssMb = memory->first;
            kind.lastTyped = frame;
            typing.waitForFinished(5000);
            return true;
        } else if (at - typedAt > 2000 && typing.state() == QProcess::NotRunning) {
            // Keys typed while the field was not yet focused are lost: type again.
            typing.start(QStringLiteral("xdotool"), typedKeys);
            typedAt = at;
        }
        QThread::msleep(1);
    }
    typing.waitForFinished(5000);
    std::fprintf(stderr, "%s: %s (closest frame %d pixels from the settled sign-in screen)\n", kind.name,
                 typed ? "the sign-in screen never showed the typed text" : "the sign-in screen never showed", closest);
    kind.settledSignIn.save(QDir::temp().filePath(QStringLiteral("bench_startup_sign_in.png")));
    last.save(QDir::temp().filePath(QStringLiteral("bench_startup_last.png")));
    return false;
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
            sample.cpuMs = processorMsOf(process.processId()).value_or(-1);
            sample.contentMs = at;
            kind.lastFrame = frame;
            if (!memory) {
                stop(process);
                std::fprintf(stderr, "%s: could not read its memory\n", kind.name);
                return std::nullopt;
            }
            sample.rssMb = memory->first;
            sample.anonymousMb = memory->second;
            if (kind.signIn && !followToSignIn(kind, process, clock, sample))
                return std::nullopt;
            readLaterMemory(process, clock, sample, true);
            stop(process);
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

template <typename Field>
double medianOf(const Kind &kind, Field field)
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
    std::vector<char *> command = {const_cast<char *>("xvfb-run"),
                                   const_cast<char *>("-a"),
                                   const_cast<char *>("-s"),
                                   const_cast<char *>("-screen 0 1920x1080x24 -br -nolisten tcp"),
                                   const_cast<char *>("dbus-run-session"),
                                   const_cast<char *>("--"),
                                   argv[0],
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
    std::printf(
        "%-8s median: content %7.1f ms (window shown %6.1f ms)  RSS %6.1f MB  anonymous %5.1f MB  CPU %6.1f ms\n",
        kind.name, medianOf(kind, &Sample::contentMs), medianOf(kind, &Sample::shownMs), medianOf(kind, &Sample::rssMb),
        medianOf(kind, &Sample::anonymousMb), medianOf(kind, &Sample::cpuMs));
}
}

int main(int argc, char **argv)
{
    if (argc < 2 || qstrcmp(argv[1], inSessionFlag) != 0)
        runInsideDisplayAndBus(argc, argv);

    int rounds = 10;
    QString framesFolder;
    QString programPath;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            framesFolder = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--program") == 0 && i + 1 < argc)
            programPath = QString::fromLocal8Bit(argv[++i]);
        else
            rounds = std::max(1, std::atoi(argv[i]));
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
    Kind replica{"replica", folder + QStringLiteral("/bench_startup_replica"), {}, {}};
    Kind empty{"empty", folder + QStringLiteral("/bench_startup_empty"), {}, {}};
    program.signIn = true;

    std::printf("load before: %s\n", qPrintable(loadAverage()));
    // One run of each first: it creates the keyring and the cache box and
    // warms the file cache, as on any start but the very first.
    if (!runOnce(program) || !runOnce(replica) || !runOnce(empty))
        return 1;
    // Each round runs the three kinds once, in an order that turns from
    // round to round, so that none always follows the same one.
    std::array<Kind *, 3> kinds{&program, &replica, &empty};
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 3; ++i) {
            Kind &kind = *kinds[std::size_t((round + i) % 3)];
            const auto sample = runOnce(kind);
            if (!sample)
                return 1;
            kind.samples.push_back(*sample);
        }
        const Sample &p = program.samples.back();
        const Sample &r = replica.samples.back();
        const Sample &e = empty.samples.back();
        std::printf(
            "round %2d  program %7.1f ms %6.1f MB (anon %5.1f) CPU %6.1f ms  replica %7.1f ms %6.1f MB (anon %5.1f)"
            " CPU %6.1f ms  empty %7.1f ms %6.1f MB (anon %5.1f) CPU %6.1f ms  3 s later: program %6.1f MB"
            " (anon %5.1f) replica %6.1f MB (anon %5.1f)  sign-in shown %7.1f interactive %7.1f ms %6.1f MB"
            " CPU %6.1f ms\n",
            round + 1, p.contentMs, p.rssMb, p.anonymousMb, p.cpuMs, r.contentMs, r.rssMb, r.anonymousMb, r.cpuMs,
            e.contentMs, e.rssMb, e.anonymousMb, e.cpuMs, p.laterRssMb, p.laterAnonymousMb, r.laterRssMb,
            r.laterAnonymousMb, p.signInShownMs, p.interactiveMs, p.interactiveRssMb, p.interactiveCpuMs);
        std::fflush(stdout);
    }
    std::printf("load after: %s\n", qPrintable(loadAverage()));
    printKind(program);
    printKind(replica);
    printKind(empty);
    const auto ratioTo = [&](const Kind &floor) {
        std::printf("ratio to the %-7s first frame with content %.2f  RSS %.2f  anonymous %.2f  CPU %.2f;"
                    " 3 s later RSS %.2f  anonymous %.2f\n",
                    floor.name, medianOf(program, &Sample::contentMs) / medianOf(floor, &Sample::contentMs),
                    medianOf(program, &Sample::rssMb) / medianOf(floor, &Sample::rssMb),
                    medianOf(program, &Sample::anonymousMb) / medianOf(floor, &Sample::anonymousMb),
                    medianOf(program, &Sample::cpuMs) / medianOf(floor, &Sample::cpuMs),
                    medianOf(program, &Sample::laterRssMb) / medianOf(floor, &Sample::laterRssMb),
                    medianOf(program, &Sample::laterAnonymousMb) / medianOf(floor, &Sample::laterAnonymousMb));
    };
    ratioTo(replica);
    ratioTo(empty);
    std::printf("program  median: sign-in shown %7.1f ms, interactive %7.1f ms  RSS %6.1f MB  CPU %6.1f ms\n",
                medianOf(program, &Sample::signInShownMs), medianOf(program, &Sample::interactiveMs),
                medianOf(program, &Sample::interactiveRssMb), medianOf(program, &Sample::interactiveCpuMs));
    std::printf("ratio    interactive sign-in less %.0f ms of splash delays, to the empty window's first content %.2f;"
                " CPU to the interactive sign-in %.2f; RSS then %.2f\n",
                splashDelaysMs,
                (medianOf(program, &Sample::interactiveMs) - splashDelaysMs) / medianOf(empty, &Sample::contentMs),
                medianOf(program, &Sample::interactiveCpuMs) / medianOf(empty, &Sample::cpuMs),
                medianOf(program, &Sample::interactiveRssMb) / medianOf(empty, &Sample::rssMb));
    if (!framesFolder.isEmpty()) {
        QDir().mkpath(framesFolder);
        program.lastFrame.save(QDir(framesFolder).filePath(QStringLiteral("program.png")));
        empty.lastFrame.save(QDir(framesFolder).filePath(QStringLiteral("empty.png")));
        replica.lastFrame.save(QDir(framesFolder).filePath(QStringLiteral("replica.png")));
        program.settledSignIn.save(QDir(framesFolder).filePath(QStringLiteral("sign-in.png")));
        program.lastTyped.save(QDir(framesFolder).filePath(QStringLiteral("sign-in-typed.png")));
    }
    std::vector<double> programContent, replicaContent, emptyContent, interactive;
    std::vector<double> programRss, replicaRss, programAnonymous, replicaAnonymous;
    std::vector<double> programLaterRss, replicaLaterRss, programLaterAnonymous, replicaLaterAnonymous;
    for (std::size_t i = 0; i < program.samples.size(); ++i) {
        const Sample &p = program.samples[i];
        const Sample &r = replica.samples[i];
        programContent.push_back(p.contentMs);
        replicaContent.push_back(r.contentMs);
        emptyContent.push_back(empty.samples[i].contentMs);
        interactive.push_back(p.interactiveMs - splashDelaysMs);
        programRss.push_back(p.rssMb);
        replicaRss.push_back(r.rssMb);
        programAnonymous.push_back(p.anonymousMb);
        replicaAnonymous.push_back(r.anonymousMb);
        programLaterRss.push_back(p.laterRssMb);
        replicaLaterRss.push_back(r.laterRssMb);
        programLaterAnonymous.push_back(p.laterAnonymousMb);
        replicaLaterAnonymous.push_back(r.laterAnonymousMb);
    }
    printFloorLine("Interactive sign-in less the splash's delays against the empty window's first content", "ms",
                   emptyContent, interactive);
    printFloorLine("First frame with content against the empty window", "ms", emptyContent, programContent);
    printFloorLine("RSS at first content against the replica", "MB", replicaRss, programRss);
    printFloorLine("Anonymous memory at first content against the replica", "MB", replicaAnonymous, programAnonymous);
    printFloorLine("RSS 3 s later (the program on its sign-in screen) against the replica", "MB", replicaLaterRss,
                   programLaterRss);
    printFloorLine("Anonymous memory 3 s later against the replica", "MB", replicaLaterAnonymous,
                   programLaterAnonymous);
    printFloorLine("First frame with content against the replica (goal: within 1.10)", "ms", replicaContent,
                   programContent);
    return 0;
}
