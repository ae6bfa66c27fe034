/*
 * Implements the show sub-command, which prints a range of transcript pages with a page:line label
 * on each line. After the transcript or package is loaded, the workspace's stored lines are turned
 * into citations. The two printed page numbers are mapped to page ordinals (places from 1) through
 * FindPage. Print then writes every line whose ordinal lies between them, so the range runs by
 * place in the transcript, not by number.
 */
#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "CTranscriptCitations.h"
#include "Command.h"
#include "CommandImport.h"

#include "control/CHeadlessApp.h"
#include "formats/CTextStoreReader.h"
#include "formats/TextConversion.h"
#include "workspace/CWorkspace.h"

#include <cstdio>

namespace {

// The place in the transcript (from 1) of the first page printed with the number `page`, or -1.
int FindPage(const std::vector<SCitation>& lines, const std::string& page)
{
    // A linear scan in transcript order, so when two pages carry the same printed number the
    // earlier one is found.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].szPage == page)
            return lines[i].iPageOrdinal;
    return -1;
}

class CShowCommand : public Command {
public:
    const char* Name() const override { return "show"; }
    const char* Summary() const override
    {
        return "Print pages of a transcript or package with page:line labels, to check a citation";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("INPUT", m_szInput, "Transcript file to import, or a package (.kap)")->required();
        sub.add_option("--page", m_szFrom, "The page to print, by its printed number")->required();
        sub.add_option("--to", m_szTo, "The last page to print, by its printed number (default: --page)");
        m_importOptions.Configure(sub);
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        const int loaded =
            IsPackagePath(m_szInput)
                ? OpenPackageForCommand(Name(), workspace, progress, m_szInput)
                : ImportForCommand(Name(), workspace, progress, m_importOptions, m_szInput).iStatus;
        if (loaded != kExitSuccess)
            return loaded;
        CTextStoreReader reader(workspace.GetLines(), workspace.GetBlankLineMode());
        const CTranscriptCitations citations(reader, workspace.GetBlankLineMode());
        const std::vector<SCitation>& lines = citations.Lines();
        const int first = FindPage(lines, m_szFrom);
        // Without --to, the range is the single page given by --page.
        const int last = m_szTo.empty() ? first : FindPage(lines, m_szTo);
        // A missing page gives status 1 and the printed range; when both are missing, only
        // --page's number is named.
        if (first < 0 || last < 0)
            return Fail(kExitFailure, "'" + m_szInput + "' has no page numbered " +
                                          (first < 0 ? m_szFrom : m_szTo) + PageRange(lines));
        // Ordinals are compared here, so --page 10 --to 5 is refused when page 5 lies earlier in
        // the transcript.
        if (last < first)
            return Fail(kExitUsage, "page " + m_szTo + " comes before page " + m_szFrom);
        Print(lines, first, last);
        return kExitSuccess;
    }

private:
    // Takes the first and last non-empty printed numbers in transcript order, so for "ii, iii, 1,
    // 2" it reports "ii to 2".
    static std::string PageRange(const std::vector<SCitation>& lines)
    {
        std::string firstNumber, lastNumber;
        for (const SCitation& line : lines) {
            if (!line.szPage.empty()) {
                firstNumber = firstNumber.empty() ? line.szPage : firstNumber;
                lastNumber = line.szPage;
            }
        }
        return firstNumber.empty() ? " (its pages have no printed numbers)"
                                   : " (its pages are numbered " + firstNumber + " to " + lastNumber + ")";
    }

    static void Print(const std::vector<SCitation>& lines, int first, int last)
    {
        // Ordinals start at 1, so 0 matches no page and the first line in the range always prints
        // a heading.
        int page = 0;
        for (const SCitation& line : lines) {
            if (line.iPageOrdinal < first || line.iPageOrdinal > last)
                continue;
            if (line.iPageOrdinal != page) {
                page = line.iPageOrdinal;
                // Every heading but the first is preceded by a blank line; an unnumbered page is
                // headed by Ordinal(page) followed by " page".
                std::printf("%sPage %s\n", page == first ? "" : "\n",
                            line.szPage.empty() ? (Ordinal(page) + " page").c_str() : line.szPage.c_str());
            }
            // The label is padded to 12 columns; the stored Windows-1252 text is converted to
            // UTF-8 for the terminal.
            std::printf("%-12s %s\n", line.Label().c_str(), Cp1252ToUtf8(line.szText).c_str());
        }
    }

    std::string m_szInput, m_szFrom, m_szTo;
    CImportOptions m_importOptions;
};

}  // namespace

KAP_REGISTER_COMMAND(CShowCommand);
