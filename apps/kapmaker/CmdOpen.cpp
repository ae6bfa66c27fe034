#include "CTerminalProgress.h"
#include "Command.h"

#include "workspace/CHeadlessApp.h"
#include "workspace/CHeadlessWorkspace.h"
#include "workspace/WorkspaceReport.h"

#include <cstdio>
#include <filesystem>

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
            "-d,--directory", m_szDirectory,
            "Folder to unpack into (created when missing; default: the working folder for opened packages)");
        sub.add_flag("--accept-old", m_bAcceptOld,
                     "Also open old packages that have no encrypted exhibit index");
    }

    int Run(const SGlobalOptions& global) override
    {
        if (!m_szDirectory.empty()) {
            std::error_code error;
            std::filesystem::create_directories(m_szDirectory, error);
            if (error) {
                std::fprintf(stderr, "kapmaker open: cannot create '%s': %s\n", m_szDirectory.c_str(),
                             error.message().c_str());
                return 2;
            }
        }
        CHeadlessApp app(global.bAssumeYes, m_bAcceptOld);
        CTerminalProgress progress(!global.bQuiet);
        CHeadlessWorkspace workspace(&app, &progress);
        CTerminalProgress::InstallInterruptCancel();
        SExtractKapResult opened = workspace.OpenKap(m_szPackage, m_szDirectory);
        CTerminalProgress::RestoreInterrupt();
        progress.Finish();
        if (opened.bFailed) {
            std::fprintf(stderr, "kapmaker open: '%s' could not be opened\n", m_szPackage.c_str());
            return 1;
        }
        std::printf("Unpacked %d files into %s\n", opened.iExtracted, opened.szDirectory.c_str());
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
    std::string m_szDirectory;
    bool m_bAcceptOld = false;
};

}  // namespace

KAP_REGISTER_COMMAND(COpenCommand);
