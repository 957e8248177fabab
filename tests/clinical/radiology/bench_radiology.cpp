// Times the colour matrix on a 2,000 x 1,000 X-ray at the preview's display
// size (the sheet filters its downscaled copy), and the narrative reader
// (line splitting and line handling) on a 1 MB event stream.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "clinical/radiology/radiology_ai_controller.h"
#include "clinical/radiology/radiology_colour_matrix.h"
#include "clinical/radiology/radiology_narrative_stream.h"

// Two measurements share one run: the filter is timed per repaint at two display sizes, then the
// stream is read once with the controller and once with the splitter alone, so the cost of line
// handling shows as the difference.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QImage xray(2000, 1000, QImage::Format_RGB32);
    QPainter painter(&xray);
    painter.fillRect(xray.rect(), QLinearGradient(0, 0, 2000, 1000));
    painter.end();

    // KeepAspectRatio fits the 2:1 picture inside each box, so the images filtered are 600x300 and
    // 1200x600; the scaling stays outside the timer.
    for (const QSize display : {QSize(600, 338), QSize(1200, 675)}) {
        const QImage scaled = xray.scaled(display, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        constexpr int rounds = 50;
        QElapsedTimer timer;
        timer.start();
        qint64 checksum = 0;
        // Contrast moves from 1.00 to 1.49 so no two rounds ask for the same result, and the pixel
        // read feeds the printed checksum so the work stays in use.
        for (int i = 0; i < rounds; ++i)
            checksum += applyContrastBrightness(scaled, 1.0 + i / 100.0, -0.1).pixel(10, 10);
        std::printf("colour matrix %dx%d: %.2f ms per repaint (%lld)\n", scaled.width(), scaled.height(),
                    timer.nsecsElapsed() / 1e6 / rounds, static_cast<long long>(checksum & 1));
    }

    QByteArray stream;
    while (stream.size() < 700 * 1024)
        stream += "data: {\"token\":\"الامتصاص العظمي \"}\r\n\r\n";
    // Records are 52 bytes long, so chunk ends drift through them: the second, at byte 2,800,
    // falls inside an Arabic letter.
    constexpr qsizetype chunk = 1400;
    RadiologyAiController sheet;
    QElapsedTimer timer;
    timer.start();
    EventStreamLineSplitter splitter;
    qsizetype lines = 0;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        for (const QString &line : splitter.feed(stream.mid(at, chunk))) {
            sheet.handleNarrativeLine(line);
            ++lines;
        }
    const double seconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // A fresh splitter starts with nothing carried over from the first pass.
    EventStreamLineSplitter alone;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        lines += alone.feed(stream.mid(at, chunk)).size();
    std::printf("line splitter alone: %.1f MB/s\n", stream.size() / 1e6 / (timer.nsecsElapsed() / 1e9));
    std::printf("narrative reader: %.1f MB/s (%lld lines, %lld characters)\n", stream.size() / 1e6 / seconds,
                static_cast<long long>(lines), static_cast<long long>(sheet.narrative().size()));
    return 0;
}
