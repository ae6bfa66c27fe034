#include "CTerminalProgress.h"
#include "CVideoBesideTranscript.h"
#include "CliApp.h"
#include "Command.h"
#include "ImportReport.h"

#include "formats/CDotVid.h"
#include "formats/CImporterTextReader.h"
#include "formats/CPtf.h"
#include "importer/ResultCodes.h"
#include "importer/TranscriptImporterFactory.h"
#include "transcript/BuildWordIndex.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"
#include "transcript/LTransAppender.h"
#include "transcript/LWordWheelList.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace {

// The importer's options as the command line sets them; unset ones keep the importer's defaults.
struct SImportCommandOptions {
    std::string szInput;
    std::string szDomPath, szLogPath, szBodyTextPath, szPtfPath, szSupportDirectory, szVidPath, szWordsPath;
    std::optional<int> blankLines, maxLineLength, firstPage, pageLength, pageBreakOffset;
    std::optional<int> maxHeaderLines, maxFooterLines, headerLines, footerLines;
    std::optional<std::string> pageBreakPattern;
    bool bWrap = false, bNoEstimate = false, bLookHarder = false, bInherit = false, bAnyFirst = false;
    bool bNoStoredOptions = false;
};

// Why the input cannot be imported at all (missing, a folder, unreadable), or empty when it can be tried.
std::string InputProblem(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return "it is a directory";
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        return std::strerror(errno ? errno : EACCES);
    }
    return {};
}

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
        sub.add_option("--dom", o.szDomPath, "Write the transcript DOM (UTF-8 XML) to this file");
        sub.add_option("--log", o.szLogPath, "Write the HTML import log to this file");
        sub.add_option("--body-text", o.szBodyTextPath,
                       "Write the text of every transcript line to this file");
        sub.add_option("--ptf", o.szPtfPath, "Write the transcript as a PTF file");
        sub.add_option("--support-dir", o.szSupportDirectory, "Folder with the importer's support files");
        sub.add_option("--vid", o.szVidPath,
                       "Write the video sync file (.vid) here when the transcript has videos");
        sub.add_option(
            "--words", o.szWordsPath,
            "Write the word index here: one line per occurrence, word, tab, line of the shown transcript (headers and footers counted), tab, column");
        sub.add_option(
               "--blank-lines", o.blankLines,
               "Blank lines when reading: 0 keep all, 1 skip them when lines are numbered, 2 skip all (default 0)")
            ->check(CLI::Range(0, 2));
        sub.add_option("--max-line-length", o.maxLineLength,
                       "Longest source line in characters, 10 to 1000 (default 127)");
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

    int Run(const SGlobalOptions& global) override
    {
        std::string problem = InputProblem(m_options.szInput);
        if (!problem.empty()) {
            std::fprintf(stderr, "kapmaker import: cannot read '%s': %s\n", m_options.szInput.c_str(),
                         problem.c_str());
            return 1;
        }
        std::unique_ptr<ITranscriptImporter> made = MakeTranscriptImporter();
        ITranscriptImporter& importer = *made;
        if (!m_options.bNoStoredOptions) {
            ApplyStoredImportOptions(importer);
        }
        Apply(importer);
        int result = RunImport(importer, global);
        if (result == RESULT_CANCELLED) {
            std::fprintf(stderr, "Transcript import cancelled\n");
            return 130;
        }
        if (result != 0) {
            std::fprintf(stderr, "Failed to import transcript: %s\n", importer.GetErrorText());
            return 1;
        }
        if (!m_options.szBodyTextPath.empty() &&
            importer.WriteBodyText(m_options.szBodyTextPath.c_str()) != 0) {
            std::fprintf(stderr, "kapmaker import: cannot write the body text file '%s': %s\n",
                         m_options.szBodyTextPath.c_str(), importer.GetErrorText());
            return 1;
        }
        errno = 0;
        if (!m_options.szPtfPath.empty() && !WritePtf(importer, m_options.szPtfPath)) {
            std::fprintf(stderr, "kapmaker import: cannot write the PTF file '%s': %s\n",
                         m_options.szPtfPath.c_str(), std::strerror(errno ? errno : EIO));
            return 1;
        }
        if ((!m_options.szVidPath.empty() && !WriteVideoSync(importer)) ||
            (!m_options.szWordsPath.empty() && !WriteWordIndex(importer))) {
            return 1;
        }
        std::printf("Type: %s\nPages: %d\nLines: %d\n", importer.GetTypeName(), importer.GetPageCount(),
                    CountTranscriptLines(importer));
        PrintImportReport(importer, stdout);
        return 0;
    }

private:
    bool WriteVideoSync(ITranscriptImporter& importer) const
    {
        if (importer.GetVideoCount() == 0) {
            std::fprintf(stderr,
                         "kapmaker import: the transcript has no videos; no video sync file written\n");
            return true;
        }
        if (!CDotVid(nullptr).WriteFromImporter(m_options.szVidPath, importer)) {
            std::fprintf(stderr, "kapmaker import: cannot write the video sync file '%s'\n",
                         m_options.szVidPath.c_str());
            return false;
        }
        return true;
    }

    // The transcript as the pane shows it, indexed as the word wheel indexes it.
    bool WriteWordIndex(ITranscriptImporter& importer) const
    {
        LTrans trans;
        CImporterTextReader reader(&importer, nullptr);
        reader.Restart(m_options.blankLines.value_or(0));
        LTransAppender(trans.GetText()).AppendTranscript(reader);
        BuildWordIndex(trans, nullptr, &LStopWordTable::Default());
        std::ofstream out(m_options.szWordsPath, std::ios::binary);
        if (out) {
            WriteWordIndexDump(trans.GetWordIndex(), out);
            out.close();
        }
        if (!out) {
            std::fprintf(stderr, "kapmaker import: Unable to open dump file '%s'\n",
                         m_options.szWordsPath.c_str());
            return false;
        }
        return true;
    }

    static bool WritePtf(ITranscriptImporter& importer, const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            return false;
        }
        bool written = CPtf(importer).Write(file);
        return std::fclose(file) == 0 && written;
    }

    int RunImport(ITranscriptImporter& importer, const SGlobalOptions& global)
    {
        CTerminalProgress progress(!global.bQuiet);
        CTerminalProgress::InstallInterruptCancel();
        CVideoBesideTranscript videoLocator(m_options.szInput);
        int result = importer.Import(m_options.szInput.c_str(), m_options.szDomPath.c_str(),
                                     m_options.szLogPath.c_str(), m_options.szSupportDirectory.c_str(),
                                     &videoLocator, &progress);
        CTerminalProgress::RestoreInterrupt();
        progress.Finish();
        return result;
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
