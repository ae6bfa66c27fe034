/*
 * Builds the about dialog: the icon on the left, the version line and a purpose line stacked
 * beside it, and a single OK button that accepts. VersionLine reads the version of the program's
 * own file through the application's file utilities. It returns empty when there is no
 * application, no file utilities or no readable version, and the label then shows nothing.
 */
#include "control/ui/CAboutDlg.h"

#include "control/CFileUtils.h"
#include "control/IEXEApp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Verbatix KAPMaker");
    setObjectName("aboutDialog");

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/kapmaker/kapmaker-64.png").pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    m_pVersion = new QLabel(VersionLine(), this);
    m_pVersion->setObjectName("versionLine");
    // Selectable by mouse so the version can be copied out of the dialog.
    m_pVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* purpose = new QLabel("Builds exhibit packages from court transcripts.", this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(m_pVersion);
    text->addWidget(purpose);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

QString CAboutDlg::VersionLine()
{
    IEXEApp* app = GetExeApp();
    CFileUtils* files = app ? app->GetFileUtils() : nullptr;
    if (!files) {
        return "";
    }
    // When the utilities report no module path, the running executable's own path is used instead.
    std::string module = files->GetModulePath().empty() ? RunningExecutablePath() : files->GetModulePath();
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    if (!files->GetFileVersion(module, major, minor, build, revision)) {
        return "";
    }
    // Four numbers joined by dots, so 3, 1, 0 and 42 end the line with 3.1.0.42.
    return QString::asprintf("Verbatix KAPMaker version %d.%d.%d.%d", major, minor, build, revision);
}

QString CAboutDlg::GetVersionText() const
{
    return m_pVersion->text();
}
