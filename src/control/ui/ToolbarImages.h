#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>

// The toolbar's pictures: a strip of images side by side, each 30 x 19 pixels, drawn on the light grey
// 192, 192, 192, which is replaced by the button colour; pure black is the mask colour (transparent).
namespace ToolbarImages {

inline constexpr int kWidth = 30;
inline constexpr int kHeight = 19;

using LogFunction = std::function<void(const std::string&)>;

// Replaces every pixel of the light grey with the colour. The strip must be a 24-bit picture whose rows
// are exactly three bytes per pixel; otherwise it is left alone and false is returned with the reason
// logged.
bool ReplaceBackgroundColor(QImage& image, const QColor& color, const LogFunction& log);

// Loads the strip (a file or resource path) and cuts it into images; empty when it cannot be loaded,
// with the reason logged. A failed background replacement is logged and the images are kept.
QList<QPixmap> Load(const QString& path, const QColor& background, const LogFunction& log);

}  // namespace ToolbarImages
