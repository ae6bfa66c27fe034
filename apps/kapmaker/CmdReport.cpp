/*
 * Implements the report sub-command, which lists every exhibit citation of a transcript or
 * package. Run checks the exhibit arguments first, then loads the input: a package is opened and
 * any other file is imported with the command's import options. Exhibits are attached only once a
 * transcript is in the workspace, and the citation report is built from the importer's lines.
 * Import also fills the SReportSource that the text, HTML and JSON forms receive. Write produces
 * the optional CSV and HTML files before the text or JSON report on standard output.
 */
#include "CExhibitOptions.h"
#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "CTranscriptCitations.h"
#include "CitationReport.h"
#include "Command.h"
#include "CommandImport.h"
#include "ReportFormats.h"
#include "ReportOutputFile.h"

#include "control/CHeadlessApp.h"
#include "formats/CImporterTextReader.h"
#include "workspace/CWorkspace.h"

#include <cstdio>

namespace {

class CReportCommand : public Command {
public:
    const char* Name() const override { return "report"; }
    const char* Summary() const override
    {
        return "List every exhibit citation of a transcript or package by page and line, as text, CSV, HTML or JSON";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("INPUT", m_szInput, "Transcript file to import, or a package (.kap) with its exhibits")
            ->required();
        m_exhibits.Configure(sub);
        sub.add_option("--csv", m_szCsv,
                       "Also write one row per mention (exhibit, name matched, page, line, text)");
        sub.add_option("--html", m_szHtml, "Also write the report as a page that prints on A4 and Letter");
        sub.add_flag("--json", m_bJson, "Print the report as JSON instead of text");
        m_importOptions.Configure(sub);
        sub.footer(
            "A line without a printed number is cited by its place on the page (\"12, 5th line\"). The import options do not apply to a package, whose stored transcript is read as it was saved.");
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        std::vector<SExhibitArgument> arguments;
        std::string error;
        // Bad exhibit arguments fail with the usage status before any slow import or package open
        // starts.
        if (!m_exhibits.Arguments(arguments, error))
            return Fail(kExitUsage, error);
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        // Only Import changes this, so for a package the fields keep these initial values.
        SReportSource source{m_szInput, true, {}, {}};
        const int loaded = IsPackagePath(m_szInput)
                               ? OpenPackageForCommand(Name(), workspace, progress, m_szInput)
                               : Import(workspace, progress, app, source);
        if (loaded != kExitSuccess)
            return loaded;
        // Done after loading, since the exhibits' names are matched against the transcript now in
        // the workspace.
        if (!AttachExhibits(Name(), workspace, arguments))
            return kExitUsage;
        // Citations come from the importer's lines, labelled with the workspace's blank-line mode.
        CImporterTextReader reader(workspace.Importer(), app.GetLogger());
        const CTranscriptCitations lines(reader, workspace.GetBlankLineMode());
        const SCitationReport report =
            BuildCitationReport(*workspace.Importer(), workspace.Exhibits(), lines);
        return Write(report, source, app.GetWorkingRoot());
    }

private:
    int Import(CWorkspace& workspace, CTerminalProgress& progress, CHeadlessApp& app, SReportSource& source)
    {
        SCommandImport imported = ImportForCommand(Name(), workspace, progress, m_importOptions, m_szInput);
        source.warnings = imported.warnings;
        source.bStoredOptionsUsed = m_importOptions.UsesStoredOptions();
        source.changedOptions = m_importOptions.ChangedStoredOptions(app.GetRegistry());
        // The stored-options line is printed only for text output, so --json leaves standard
        // output holding only the JSON; a failed import prints nothing here.
        if (imported.iStatus == kExitSuccess && !m_bJson)
            std::printf("%s", m_importOptions.StoredOptionsLine(app.GetRegistry()).c_str());
        return imported.iStatus;
    }

    int Write(const SCitationReport& report, const SReportSource& source,
              const std::string& workingFolder) const
    {
        std::string error;
        // A failed CSV returns at once, so no HTML file and nothing on standard output are
        // written.
        if (!m_szCsv.empty() && !WriteReportFile(workingFolder, m_szCsv, ReportCsv(report), error))
            return Fail(kExitFailure, error);
        if (!m_szHtml.empty() && !WriteReportFile(workingFolder, m_szHtml, ReportHtml(report, source), error))
            return Fail(kExitFailure, error);
        const std::string text = m_bJson ? ReportJson(report, source) : ReportText(report, source);
        std::fwrite(text.data(), 1, text.size(), stdout);
        // The flush result decides the status, so a standard output that cannot take the report
        // still ends with status 1.
        return std::fflush(stdout) == 0 ? kExitSuccess
                                        : Fail(kExitFailure, "cannot write the report to standard output");
    }

    std::string m_szInput, m_szCsv, m_szHtml;
    bool m_bJson = false;
    CExhibitOptions m_exhibits;
    CImportOptions m_importOptions;
};

}  // namespace

KAP_REGISTER_COMMAND(CReportCommand);
