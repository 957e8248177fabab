#include "radiology_colour_matrix.h"

#include <QtMath>
#include <array>

QImage applyContrastBrightness(const QImage &image, double contrast, double brightness)
{
    // One table for the three channels: every input level maps the same way.
    std::array<uchar, 256> level{};
    for (int v = 0; v < 256; ++v)
        level[v] = uchar(qBound(0.0, std::round(v * contrast + 255.0 * brightness), 255.0));

    // Premultiplied pixels would scale alpha into the colour: work unpremultiplied.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(level[qRed(p)], level[qGreen(p)], level[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}
