// kapmaker-gui: the desktop program. A window holds the control; a transcript or a package named on the
// command line is opened at start, and the files after a transcript are added to it as exhibits.
#include "CHostWindow.h"
#include "CKapMakerGuiApp.h"

#include "Version.h"
#include "control/ui/CActiveKapMakerCtrl.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// Parsed command-line values: the files to open in their given order, and three strings for the
// control's client, contact and base-URL setters.
struct SGuiOptions {
    std::vector<std::string> files;
    std::string szClient;
    std::string szContact;
    std::string szBaseUrl;
};

void Describe(CLI::App& cli, SGuiOptions& options)
{
    // --version prints the program name with the build's version text.
    cli.set_version_flag("--version", std::string("kapmaker-gui ") + KAP_VERSION_TEXT);
    cli.add_option("FILE", options.files,
                   "A transcript or a package (.kap) to open; the files after a transcript are added to it "
                   "as exhibits")
        ->check(CLI::ExistingFile);
    cli.add_option("--client", options.szClient, "The client's name, as a container would set it");
    cli.add_option("--contact", options.szContact, "The contact's name, as a container would set it");
    cli.add_option("--base-url", options.szBaseUrl, "The base address, as a container would set it");
    cli.footer("Keyboard: F1 opens the user guide, which lists every shortcut.");
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App cli{
        "kapmaker-gui: loads a court transcript, attaches its exhibits and builds an exhibit package",
        "kapmaker-gui"};
    SGuiOptions options;
    Describe(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // cli.exit prints help, the version or the parse error and returns the matching exit code,
        // so --help and --version end here before Qt starts.
        return cli.exit(error);
    }

    // Qt gets only the program name, so CLI11's options never reach QApplication's own argument
    // handling; qtArgc stays in scope for the application's whole life, as QApplication requires.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName("kapmaker-gui");
    QApplication::setApplicationVersion(KAP_VERSION_TEXT);
    QApplication::setDesktopFileName("kapmaker-gui");

    CKapMakerGuiApp services;
    // If InitInstance fails, the program exits with 1 before any window is made.
    if (!services.InitInstance()) {
        return 1;
    }
    int result = 0;
    {
        CHostWindow window;
        services.SetTitleWindow(&window);
        CActiveKapMakerCtrl* control = window.GetControl();
        control->SetClient(QString::fromStdString(options.szClient));
        control->SetContact(QString::fromStdString(options.szContact));
        control->SetBaseUrl(QString::fromStdString(options.szBaseUrl));
        window.show();

        QStringList files;
        for (const std::string& file : options.files) {
            // Paths are made absolute here, so opening them later does not depend on the working
            // directory.
            files << QFileInfo(QString::fromStdString(file)).absoluteFilePath();
        }
        if (!files.isEmpty()) {
            // A zero-delay single shot defers opening until the event loop runs and the shown
            // window is up. With control as the context object, the call is dropped if the control
            // is gone.
            QTimer::singleShot(0, control, [control, files] { control->OpenFiles(files); });
        }
        result = QApplication::exec();
        services.SetTitleWindow(nullptr);
    }
    services.ExitInstance();
    return result;
}
