/*
 * Defines the "import" command. It refuses an output path that names the transcript, then imports
 * the transcript. It counts the lines, writes each requested output file, and prints the type,
 * page count, line count, stored options line and import report to stdout. The line count is taken
 * before any output is written, because writing some outputs changes the importer's blank-line
 * mode.
 */
#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "Command.h"
#include "CommandImport.h"
#include "ImportOutputs.h"
#include "ImportReport.h"

#include "control/CHeadlessApp.h"
#include "control/ITranscriptImporter.h"
#include "workspace/CWorkspace.h"

#include <cstdio>

namespace {

class CImportCommand : public Command {
public:
    const char* Name() const override { return "import"; }
    const char* Summary() const override
    {
        return "Import a transcript file of any supported type and report its type, pages and lines";
    }

    void Configure(CLI::App& sub) override
    {
        // Short alias for the output paths filled by the options below.
        SImportOutputs& o = m_outputs;
        sub.add_option("FILE", m_szInput, "Transcript file to import")->required();
        sub.footer(
            "Transcript files:\n  plain text (Windows-1252, UTF-8 or UTF-16; page breaks by form feeds or found by the heuristics)\n  PDF with a text layer (scans and password-protected PDFs are refused)\n  Word 2007 documents (.docx) and Word 97-2003 documents (.doc, through wvWare)\n  PTF and PCF, Verbatix XML, xmlLegal, Summation TRN, New South Wales tagged text\n  Timaro (.pts), Fast-Talk (.atf), Sanction databases (.mdb)\nAny other kind of file (a program, an image, an archive, binary data, an empty file) is refused.");
        sub.add_option("--dom", o.szDom, "Write the transcript DOM (UTF-8 XML) to this file");
        sub.add_option("--log", o.szLog, "Write the HTML import log to this file");
        sub.add_option("--body-text", o.szBodyText, "Write the text of every transcript line to this file");
        sub.add_option("--ptf", o.szPtf, "Write the transcript as a PTF file");
        sub.add_option("--vid", o.szVid,
                       "Write the video sync file (.vid) here when the transcript has videos");
        sub.add_option(
            "--words", o.szWords,
            "Write the word index here: one line per occurrence, word, tab, line of the shown transcript (headers and footers counted), tab, column");
        m_importOptions.Configure(sub);
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        // Checked before importing, so no import work is done when an output would overwrite the
        // transcript.
        const std::string refused = OutputThatIsTheInput(m_outputs, m_szInput);
        if (!refused.empty()) {
            return Fail(kExitUsage, "the output '" + refused + "' is the transcript being imported");
        }
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        SCommandImport imported = ImportForCommand(Name(), workspace, progress, m_importOptions, m_szInput);
        if (imported.iStatus != kExitSuccess)
            return imported.iStatus;
        // counted first: writing a PTF or a video sync file leaves the importer in its own blank-line mode
        const int lines = CountTranscriptLines(workspace);
        // When an output cannot be written the command fails before printing the summary. The log
        // path from the import is passed on.
        if (!WriteImportOutputs(workspace, m_outputs, imported.szLogPath))
            return kExitFailure;
        ITranscriptImporter& importer = *workspace.Importer();
        // The printed line count is the one taken before the outputs were written, not a fresh
        // count.
        std::printf("Type: %s\nPages: %d\nLines: %d\n", importer.GetTypeName(), importer.GetPageCount(),
                    lines);
        std::printf("%s", m_importOptions.StoredOptionsLine(app.GetRegistry()).c_str());
        // The import report follows the summary on the same stream.
        PrintImportReport(importer, stdout);
        return kExitSuccess;
    }

private:
    std::string m_szInput;
    SImportOutputs m_outputs;
    CImportOptions m_importOptions;
};

}  // namespace

KAP_REGISTER_COMMAND(CImportCommand);
