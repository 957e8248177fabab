// The radiology preview's contrast and brightness: each colour channel on the
// 0-255 scale multiplied by the contrast and shifted by 255 x brightness,
// clamped; alpha unchanged (the 4 x 5 colour matrix of the preview).
#pragma once

#include <QImage>

QImage applyContrastBrightness(const QImage &image, double contrast, double brightness);
