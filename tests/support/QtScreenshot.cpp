/*
 * Renders a widget to a PNG in the build folder's screenshots directory, creating the folder as
 * needed, and returns the file's path.
 */
#include "support/QtScreenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <filesystem>

namespace kaptest {

std::string SaveScreenshot(QWidget& widget, const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(KAP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    std::string path = (folder / (name + ".png")).string();
    // Pending events run first so layout and paint updates reach the widget before it is grabbed.
    QApplication::processEvents();
    widget.grab().save(QString::fromStdString(path), "PNG");
    return path;
}

}  // namespace kaptest
