#pragma once

#include <QString>

#include <cstdint>
#include <string>

class IEXEApp;
class ILogger;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the workspace's dialogs share: the program's Windows-1252 text and file-system paths in Qt's
// strings, alerts through the logger, help by context number, and the names assistive technology reads.
namespace dialog_support {

QString FromCp1252(const std::string& text);
std::string ToCp1252(const QString& text);  // a character the code page lacks becomes '?'
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// Lets the field take only characters that the program's 8-bit text (Windows-1252) can hold, so that a
// name or pattern is stored as typed.
void AcceptOnlyWindowsText(QLineEdit* field);

// Logs "Alert: <text>" under the source and shows the text as a warning.
void Alert(ILogger* logger, const char* source, const std::string& text);
void Log(ILogger* logger, const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Opens the help page with the context number through the application object.
void ShowHelpContext(IEXEApp* app, std::uint32_t context);

// The accessible name of a control: the given text without its mnemonic marker.
void NameForAccessibility(QWidget* control, const QString& text);

// Controls with their object names (by which tests find them) and accessible names. A label names its
// buddy for assistive technology and moves the focus to it with its mnemonic.
QPushButton* NewButton(QWidget* parent, const QString& text, const char* objectName);
QLineEdit* NewEdit(QWidget* parent, const QString& accessibleName, const char* objectName);
QLabel* NewLabel(QWidget* parent, const QString& text, QWidget* buddy);

// The OK and Cancel buttons of a small modal dialog, right-aligned, OK the default; they accept and reject.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, const QString& okText, const QString& cancelText);

// Keeps a top-level window's rectangle inside the available area of its screen.
void FitOnScreen(QWidget* window);

}  // namespace dialog_support
