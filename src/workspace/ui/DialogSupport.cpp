/*
 * Holds the helpers the workspace's dialogs share. These convert between the program's
 * Windows-1252 text and Qt's UTF-16, and between local file-system paths and QString. They also
 * limit a line edit to code-page characters, route alerts and logs through an ILogger (nothing
 * happens without one), open help through the application object, and build buttons, edits, labels
 * and an OK/Cancel row with object and accessible names. FitOnScreen shrinks and moves a window
 * into its screen's available area.
 */
#include "workspace/ui/DialogSupport.h"

#include "control/CActiveKapMakerApp.h"
#include "control/ILogger.h"
#include "formats/TextConversion.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdarg>

namespace dialog_support {

QString FromCp1252(const std::string& text)
{
    return QString::fromStdU16String(Cp1252ToUtf16(text));
}

std::string ToCp1252(const QString& text)
{
    std::string narrow;
    Utf16ToCp1252(text.toStdU16String(), narrow);
    return narrow;
}

QString FromPath(const std::string& path)
{
    // Uses Qt's local 8-bit file-name encoding rather than the code page, so a path read here goes
    // back unchanged through ToPath.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void AcceptOnlyWindowsText(QLineEdit* field)
{
    // Built once: bytes 0x20 through 0xFF, except 0x7F, are converted through the code page, and
    // any that come back as U+FFFD are removed. The class then holds only characters that ToCp1252
    // stores without loss.
    static const QRegularExpression printable = [] {
        std::string bytes;
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            if (byte != 0x7F) {
                bytes.push_back(static_cast<char>(byte));
            }
        }
        QString characters = QString::fromStdU16String(Cp1252ToUtf16(bytes));
        characters.remove(QChar(0xFFFD));
        // escape keeps characters such as ']' or '\' literal inside the class, and '*' also allows
        // an empty field.
        return QRegularExpression("[" + QRegularExpression::escape(characters) + "]*");
    }();
    // The validator is parented to the field, which deletes it.
    field->setValidator(new QRegularExpressionValidator(printable, field));
}

void Alert(ILogger* logger, const char* source, const std::string& text)
{
    if (!logger) {
        return;
    }
    logger->LogF(source, "Alert: %s", text.c_str());
    logger->ShowWarning(text.c_str());
}

void Log(ILogger* logger, const char* source, const char* format, ...)
{
    if (!logger) {
        return;
    }
    va_list args;
    va_start(args, format);
    logger->Log(source, format, args);
    va_end(args);
}

void ShowHelpContext(IEXEApp* app, std::uint32_t context)
{
    // Only the CActiveKapMakerApp implementation can show help; any other IEXEApp, or null, does
    // nothing.
    if (auto* application = dynamic_cast<CActiveKapMakerApp*>(app)) {
        application->WinHelp(context, HELP_CONTEXT);
    }
}

void NameForAccessibility(QWidget* control, const QString& text)
{
    QString name;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // An '&' is skipped and the next character is kept, so "Move &Up" gives "Move Up" and "&&"
        // gives one '&'; a trailing '&' is dropped.
        if (text[at] == '&' && ++at == text.size()) {
            break;
        }
        name += text[at];
    }
    control->setAccessibleName(name.trimmed());
}

QPushButton* NewButton(QWidget* parent, const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(true);
    NameForAccessibility(button, text);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, const QString& accessibleName, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    NameForAccessibility(edit, accessibleName);
    return edit;
}

QLabel* NewLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    if (buddy) {
        label->setBuddy(buddy);
    }
    return label;
}

QHBoxLayout* NewOkCancelRow(QDialog* dialog, const QString& okText, const QString& cancelText)
{
    QPushButton* ok = NewButton(dialog, okText, "ok");
    QPushButton* cancel = NewButton(dialog, cancelText, "cancel");
    // Made the default after both buttons exist, so Enter in the dialog accepts.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void FitOnScreen(QWidget* window)
{
    // A window not yet placed on a screen falls back to the primary screen; with neither, nothing
    // changes.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect area = screen->availableGeometry();
    QSize size = window->size().boundedTo(area.size());
    if (size != window->size()) {
        window->resize(size);
    }
    QPoint place = window->pos();
    // QRect::right() is left()+width()-1, hence the +1: in an area spanning x 0..1919, a 300-wide
    // window gets x at most 1620. The max keeps clamp's bounds ordered.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    window->move(place);
}

}  // namespace dialog_support
