/*
 * Loads the toolbar's image strip, recolours its grey background and cuts it into equal pixmaps
 * whose pure black pixels are masked out.
 */
#include "control/ui/ToolbarImages.h"

#include <QBitmap>

namespace ToolbarImages {

namespace {

constexpr QRgb kMaskColor = qRgb(0, 0, 0);

std::string Format(const char* format, int a, int b = 0)
{
    return QString::asprintf(format, a, b).toStdString();
}

}  // namespace

bool ReplaceBackgroundColor(QImage& image, const QColor& color, const LogFunction& log)
{
    if (image.bitPlaneCount() != 24) {
        log(Format("Unexpected bit depth: %d instead of 24", image.bitPlaneCount()));
        return false;
    }
    QImage packed = image.convertToFormat(QImage::Format_RGB888);
    // Qt pads each row to a multiple of four bytes, so this holds only when the width times three
    // is one: a 60-pixel strip passes (180 bytes) but a 30-pixel one does not (90, padded to 92).
    if (packed.bytesPerLine() != packed.width() * 3) {
        log(Format("Unexpected witdth: %d instead of %d", static_cast<int>(packed.bytesPerLine()),
                   packed.width() * 3));
        return false;
    }
    for (int y = 0; y < packed.height(); ++y) {
        uchar* pixel = packed.scanLine(y);
        for (int x = 0; x < packed.width(); ++x, pixel += 3) {
            if (pixel[0] == 192 && pixel[1] == 192 && pixel[2] == 192) {
                pixel[0] = static_cast<uchar>(color.red());
                pixel[1] = static_cast<uchar>(color.green());
                pixel[2] = static_cast<uchar>(color.blue());
            }
        }
    }
    // The caller's image is replaced only here, so either failed check leaves it as it was.
    image = packed;
    return true;
}

QList<QPixmap> Load(const QString& path, const QColor& background, const LogFunction& log)
{
    QImage strip(path);
    if (strip.isNull()) {
        log("Failed to load bitmap as a DIBSection");
        return {};
    }
    if (strip.height() < kHeight || strip.width() < kWidth) {
        log("Failed to create a 24-bit image");
        return {};
    }
    if (!ReplaceBackgroundColor(strip, background, log)) {
        log("ReplaceBackgroundColor failed, but we'll keep going.  Your images may have a grey background of slightly the wrong shade.");
    }
    QList<QPixmap> images;
    // Columns past the last whole image are dropped: a 95-pixel strip gives three images and loses
    // five columns.
    for (int x = 0; x + kWidth <= strip.width(); x += kWidth) {
        QPixmap image = QPixmap::fromImage(strip.copy(x, 0, kWidth, kHeight));
        // The mask is made after the recolouring, so a black button colour would also make the
        // replaced background transparent.
        image.setMask(image.createMaskFromColor(kMaskColor, Qt::MaskInColor));
        images.append(image);
    }
    return images;
}

}  // namespace ToolbarImages
