#pragma once

#include <string>

class QWidget;

namespace kaptest {

// Saves a picture of the widget as <build>/screenshots/<name>.png for people to look at; returns its path.
std::string SaveScreenshot(QWidget& widget, const std::string& name);

}  // namespace kaptest
