/*
 * Defines the "open" command. It checks the package extension, then unpacks the package inside a
 * cancellable window. It always runs FinishOpenKap, then reports failure or success. On success it
 * prints the number of files unpacked, the transcript, any video sync file and the exhibits with
 * their mentions.
 */
#include "CTerminalProgress.h"
#include "Command.h"
#include "Interrupts.h"

#include "control/CHeadlessApp.h"
#include "workspace/CWorkspace.h"
#include "workspace/WorkspaceReport.h"

#include <cstdio>

namespace {

class COpenCommand : public Command {
public:
    const char* Name() const override { return "open"; }
    const char* Summary() const override
    {
        return "Unpack a package, import its transcript, restore its exhibits and report their mentions";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("PACKAGE", m_szPackage, "The package (.kap) to open")->required();
        sub.add_option(
            "-d,--directory", m_options.szDirectory,
            "Folder to unpack into and keep (made when missing); without it the package is unpacked into a working folder that goes when kapmaker ends");
        sub.add_flag("--overwrite", m_options.bOverwrite,
                     "Let the package's files replace files of the same name already in the folder");
        sub.add_flag("--accept-old", m_bAcceptOld,
                     "Also open old packages that have no encrypted exhibit index");
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        // Old packages are refused unless --accept-old was given.
        app.SetAllowsOldPackages(m_bAcceptOld);
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        if (!workspace.CheckPackageExtension(m_szPackage))
            return 2;
        BeginCancellableWork();
        SExtractKapResult opened = workspace.RunOpenKap(m_szPackage, m_options);
        EndCancellableWork();
        progress.Finish();
        // Runs before the failure check, so it also runs when unpacking failed.
        workspace.FinishOpenKap(m_szPackage, opened);
        if (opened.bFailed)
            return Fail(progress.WasCancelled() ? kExitInterrupted : kExitFailure,
                        "'" + m_szPackage + "' could not be opened");
        std::printf("Unpacked %d files into %s\n", opened.iExtracted, opened.szDirectory.c_str());
        // A differing imported path means the stored DOM was imported instead of the transcript
        // file.
        if (opened.szImportedPath != opened.szTranscriptPath)
            std::printf("Imported the stored DOM %s\n", opened.szImportedPath.c_str());
        std::printf("%s", DescribeTranscript(*workspace.Importer(), workspace.GetTranscriptPath()).c_str());
        if (!workspace.GetVideoPath().empty())
            std::printf("  video sync file: %s\n", workspace.GetVideoPath().c_str());
        std::printf("%s", DescribeExhibits(workspace.Exhibits()).c_str());
        return 0;
    }

private:
    std::string m_szPackage;
    SOpenKapOptions m_options;
    bool m_bAcceptOld = false;
};

}  // namespace

KAP_REGISTER_COMMAND(COpenCommand);
