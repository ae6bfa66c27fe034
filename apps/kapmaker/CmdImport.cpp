#include "CTerminalProgress.h"
#include "Command.h"
#include "ImportOutputs.h"
#include "ImportReport.h"
#include "Interrupts.h"

#include "control/CHeadlessApp.h"
#include "control/ITranscriptImporter.h"
#include "workspace/CWorkspace.h"

#include <cstdio>
#include <optional>

namespace {

// The importer's options as the command line sets them; unset ones keep the importer's defaults.
struct SImportCommandOptions {
    std::string szInput;
    SImportOutputs outputs;
    std::string szSupportDirectory;
    std::optional<int> blankLines, maxLineLength, firstPage, pageLength, pageBreakOffset;
    std::optional<int> maxHeaderLines, maxFooterLines, headerLines, footerLines;
    std::optional<std::string> pageBreakPattern;
    bool bWrap = false, bNoEstimate = false, bLookHarder = false, bInherit = false, bAnyFirst = false;
    bool bNoStoredOptions = false;
};

class CImportCommand : public Command {
public:
    const char* Name() const override { return "import"; }
    const char* Summary() const override
    {
        return "Import a transcript file of any supported type and report its type, pages and lines";
    }

    void Configure(CLI::App& sub) override
    {
        SImportCommandOptions& o = m_options;
        sub.add_option("FILE", o.szInput, "Transcript file to import")->required();
        sub.footer(
            "Transcript files:\n  plain text (Windows-1252, UTF-8 or UTF-16; page breaks by form feeds or found by the heuristics)\n  PDF with a text layer (scans and password-protected PDFs are refused)\n  Word 2007 documents (.docx) and Word 97-2003 documents (.doc, through wvWare)\n  PTF and PCF, Verbatix XML, xmlLegal, Summation TRN, New South Wales tagged text\n  Timaro (.pts), Fast-Talk (.atf), Sanction databases (.mdb)\nAny other kind of file (a program, an image, an archive, binary data, an empty file) is refused.");
        sub.add_option("--dom", o.outputs.szDom, "Write the transcript DOM (UTF-8 XML) to this file");
        sub.add_option("--log", o.outputs.szLog, "Write the HTML import log to this file");
        sub.add_option("--body-text", o.outputs.szBodyText,
                       "Write the text of every transcript line to this file");
        sub.add_option("--ptf", o.outputs.szPtf, "Write the transcript as a PTF file");
        sub.add_option("--support-dir", o.szSupportDirectory, "Folder with the importer's support files");
        sub.add_option("--vid", o.outputs.szVid,
                       "Write the video sync file (.vid) here when the transcript has videos");
        sub.add_option(
            "--words", o.outputs.szWords,
            "Write the word index here: one line per occurrence, word, tab, line of the shown transcript (headers and footers counted), tab, column");
        sub.add_option(
               "--blank-lines", o.blankLines,
               "Blank lines when reading: 0 keep all, 1 skip them when lines are numbered, 2 skip all (default 0)")
            ->check(CLI::Range(0, 2));
        sub.add_option("--max-line-length", o.maxLineLength,
                       "Longest source line in characters, 10 to 1000 (default 130)");
        sub.add_flag("--wrap", o.bWrap, "Split over-long source lines at a space instead of cutting them");
        sub.add_option("--first-page", o.firstPage, "Number pages in order from this number");
        sub.add_option("--page-length", o.pageLength, "Every page has this many lines (default: estimated)");
        sub.add_flag("--no-page-length-estimate", o.bNoEstimate, "Neither estimate nor adjust page lengths");
        sub.add_option("--page-break-pattern", o.pageBreakPattern, "Text that marks a page break");
        sub.add_option("--page-break-offset", o.pageBreakOffset,
                       "Break this many lines after (positive) or before (negative) the pattern line");
        sub.add_option("--max-header-lines", o.maxHeaderLines,
                       "Most header lines a page may have (default 12)");
        sub.add_option("--max-footer-lines", o.maxFooterLines,
                       "Most footer lines a page may have (default 12)");
        sub.add_option("--header-lines", o.headerLines, "Every page has exactly this many header lines");
        sub.add_option("--footer-lines", o.footerLines, "Every page has exactly this many footer lines");
        sub.add_flag("--look-harder", o.bLookHarder, "Search harder for page numbers");
        sub.add_flag("--inherit-line-numbers", o.bInherit,
                     "A line without a line number takes the number of the line before it");
        sub.add_flag("--any-first-line-number", o.bAnyFirst, "The first line number need not be 1");
        sub.add_flag(
            "--no-stored-options", o.bNoStoredOptions,
            "Ignore the import options stored with 'kapmaker options' (options given here always win)");
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        const std::string refused = OutputThatIsTheInput(m_options.outputs, m_options.szInput);
        if (!refused.empty()) {
            std::fprintf(stderr, "kapmaker import: the output '%s' is the transcript being imported\n",
                         refused.c_str());
            return 2;
        }
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        BeginCancellableWork();
        STranscriptImportResult result = workspace.RunImport(Request());
        EndCancellableWork();
        progress.Finish();
        if (!result.pImported)
            return result.eOutcome == EImportOutcome::Cancelled ? 130 : 1;
        workspace.AdoptTranscript(std::move(result.pImported));
        if (!WriteImportOutputs(workspace, m_options.outputs, result.szLogPath))
            return 1;
        ITranscriptImporter& importer = *workspace.Importer();
        std::printf("Type: %s\nPages: %d\nLines: %d\n", importer.GetTypeName(), importer.GetPageCount(),
                    CountTranscriptLines(importer));
        PrintImportReport(importer, stdout);
        return 0;
    }

private:
    // Imports as the desktop program does; the options given here win over the stored ones.
    STranscriptImportRequest Request() const
    {
        STranscriptImportRequest request(m_options.szInput);
        request.bUseStoredOptions = !m_options.bNoStoredOptions;
        request.overrideOptions = [this](ITranscriptImporter& importer) { Apply(importer); };
        request.blankLineMode = m_options.blankLines;
        request.szSupportDirectory = m_options.szSupportDirectory;
        return request;
    }

    void Apply(ITranscriptImporter& importer) const
    {
        const SImportCommandOptions& o = m_options;
        if (o.blankLines)
            importer.SetShowBlankLines(*o.blankLines);
        if (o.maxLineLength)
            importer.SetMaxLineLength(*o.maxLineLength);
        importer.SetWrapLongLines(o.bWrap);
        if (o.firstPage)
            importer.SetFirstPageNumber(*o.firstPage);
        if (o.pageLength) {
            importer.SetEstimatePageLength(
                true);  // a fixed page length takes effect in the page-length stages
            importer.SetPageLength(*o.pageLength);
        }
        if (o.bNoEstimate)
            importer.SetEstimatePageLength(false);
        if (o.pageBreakPattern || o.pageBreakOffset) {
            importer.SetPageBreakPattern(o.pageBreakPattern.value_or("").c_str(),
                                         o.pageBreakOffset.value_or(0));
        }
        if (o.maxHeaderLines)
            importer.LimitHeaderLines(*o.maxHeaderLines);
        if (o.maxFooterLines)
            importer.LimitFooterLines(*o.maxFooterLines);
        if (o.headerLines)
            importer.SetHeaderLines(*o.headerLines);
        if (o.footerLines)
            importer.SetFooterLines(*o.footerLines);
        if (o.bLookHarder)
            importer.SetLookHarderForPageNumbers(true);
        importer.SetInheritLineNumbers(o.bInherit);
        importer.SetAcceptAnyFirstLineNumber(o.bAnyFirst);
    }

    SImportCommandOptions m_options;
};

}  // namespace

KAP_REGISTER_COMMAND(CImportCommand);
