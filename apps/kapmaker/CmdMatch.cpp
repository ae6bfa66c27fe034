/*
 * Defines the "match" command. It imports the transcript and attaches the exhibits named by the
 * arguments. It builds line citations from the workspace's text store, and CMatchReport prints
 * each exhibit's hits as text or JSON. Both printers walk the exhibit list from its start and
 * total the hit counts of all exhibits. In JSON mode the command adds the stored options and page
 * warnings at the head of the object.
 */
#include "CExhibitOptions.h"
#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "CTranscriptCitations.h"
#include "Command.h"
#include "CommandImport.h"
#include "JsonText.h"

#include "control/CHeadlessApp.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "formats/CTextStoreReader.h"
#include "formats/TextConversion.h"
#include "workspace/CWorkspace.h"

#include <cstdio>
#include <string>
#include <vector>

using exhibit_text::FixedText;

namespace {

// Converts Windows-1252 text to UTF-8 before JSON quoting.
std::string JsonString(const std::string& cp1252)
{
    return JsonText(Cp1252ToUtf8(cp1252));
}

// Holds references, so the exhibit list and citations must outlive the report. The print methods
// are const but still move the list's cursor through the reference.
class CMatchReport {
public:
    CMatchReport(CExhibitList& list, const CTranscriptCitations& lines) : m_list(list), m_lines(lines) {}

    void PrintText() const
    {
        int total = 0;
        m_list.Reset();
        while (CExhibit* next = m_list.GetNext()) {
            CExhibit& exhibit = *next;
            std::vector<std::string> names = exhibit.GetNameList();
            // names[0] is the primary name, so each exhibit needs at least one name.
            std::printf("%s  (%s)  %s\n", Cp1252ToUtf8(names[0]).c_str(), exhibit.GetFullPath().c_str(),
                        Count(exhibit.GetHitCount()).c_str());
            if (names.size() > 1)
                std::printf("  also named: %s\n", Cp1252ToUtf8(JoinAlternates(names)).c_str());
            // A hit whose ordinal has no citation prints "?" and empty text.
            for (const CExhibitHit& hit : exhibit.GetHits()) {
                const SCitation* at = m_lines.AtOrdinal(hit.line);
                std::printf("  %s  %s\n", at ? at->Label().c_str() : "?",
                            Cp1252ToUtf8(LineText(hit)).c_str());
            }
            // The total counts every hit, cited or not.
            total += exhibit.GetHitCount();
        }
        std::printf("Total: %d %s\n", total, total == 1 ? "match" : "matches");
    }

    // head is inserted right after the opening brace, so it must be empty or end with ", ".
    void PrintJson(const std::string& head) const
    {
        std::string json = "{" + head + "\"exhibits\": [";
        int total = 0;
        const char* separator = "";
        m_list.Reset();
        while (CExhibit* exhibit = m_list.GetNext()) {
            json += separator + ExhibitJson(*exhibit);
            separator = ", ";
            total += exhibit->GetHitCount();
        }
        json += "], \"total\": " + std::to_string(total) + "}";
        std::printf("%s\n", json.c_str());
    }

private:
    // One hit gives "[1 match]"; three give "[3 matches]".
    static std::string Count(int hits)
    {
        return hits == 1 ? "[1 match]" : "[" + std::to_string(hits) + " matches]";
    }

    // Skips the primary name; names A, B, C give "B, C".
    static std::string JoinAlternates(const std::vector<std::string>& names)
    {
        std::string joined;
        for (std::size_t i = 1; i < names.size(); ++i) joined += (i > 1 ? ", " : "") + names[i];
        return joined;
    }

    // Gives the trimmed text of the hit's line, or empty when the ordinal has no citation.
    std::string LineText(const CExhibitHit& hit) const
    {
        const SCitation* at = m_lines.AtOrdinal(hit.line);
        return at ? exhibit_text::Trim(at->szText) : std::string();
    }

    // The names array repeats the primary name. Page and line come from the hit's own stored
    // names, while the citation label comes from the citations and is null when the ordinal is not
    // found.
    std::string ExhibitJson(CExhibit& exhibit) const
    {
        std::vector<std::string> names = exhibit.GetNameList();
        std::string json = "{\"id\": " + std::to_string(exhibit.GetId()) +
                           ", \"primary\": " + JsonString(names[0]) + ", \"names\": [";
        for (std::size_t i = 0; i < names.size(); ++i) json += (i ? ", " : "") + JsonString(names[i]);
        json += "], \"file\": " + JsonText(exhibit.GetFullPath()) + ", \"hits\": [";
        const char* separator = "";
        for (const CExhibitHit& hit : exhibit.GetHits()) {
            const SCitation* at = m_lines.AtOrdinal(hit.line);
            json += separator;
            json += "{\"page\": " + JsonTextOrNull(FixedText(hit.pageName)) +
                    ", \"line\": " + JsonTextOrNull(FixedText(hit.lineName)) +
                    ", \"citation\": " + (at ? JsonText(at->Label()) : std::string("null")) +
                    ", \"name\": " + JsonString(FixedText(hit.pat)) +
                    ", \"text\": " + JsonString(LineText(hit)) + "}";
            separator = ", ";
        }
        return json + "]}";
    }

    CExhibitList& m_list;
    const CTranscriptCitations& m_lines;
};

class CMatchCommand : public Command {
public:
    const char* Name() const override { return "match"; }
    const char* Summary() const override
    {
        return "Import a transcript and list every mention of the given exhibits by page and line";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("TRANSCRIPT", m_szTranscript, "Transcript file to import")->required();
        m_exhibits.Configure(sub);
        sub.add_flag("--json", m_bJson, "Print the exhibits and their hits as JSON");
        m_importOptions.Configure(sub);
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        std::vector<SExhibitArgument> arguments;
        std::string error;
        if (!m_exhibits.Arguments(arguments, error))
            return Fail(kExitUsage, error);
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        SCommandImport imported =
            ImportForCommand(Name(), workspace, progress, m_importOptions, m_szTranscript);
        if (imported.iStatus != kExitSuccess)
            return imported.iStatus;
        if (!AttachExhibits(Name(), workspace, arguments))
            return kExitUsage;
        // Hits are cited by line ordinal only: the text store the import filled holds every line.
        CTextStoreReader reader(workspace.GetLines(), workspace.GetBlankLineMode());
        // The reader and the citations use the same blank-line mode, so ordinals agree between
        // them.
        const CTranscriptCitations lines(reader, workspace.GetBlankLineMode());
        CMatchReport report(workspace.Exhibits(), lines);
        if (m_bJson) {
            // stored_options is null when the stored options are not in use, else the list of
            // stored options that differ.
            const std::string stored =
                m_importOptions.UsesStoredOptions()
                    ? JsonTextList(m_importOptions.ChangedStoredOptions(app.GetRegistry()))
                    : "null";
            report.PrintJson("\"stored_options\": " + stored +
                             ", \"warnings\": " + PageWarningsJson(imported.warnings) + ", ");
        } else {
            std::printf("%s", m_importOptions.StoredOptionsLine(app.GetRegistry()).c_str());
            report.PrintText();
        }
        return kExitSuccess;
    }

private:
    std::string m_szTranscript;
    CExhibitOptions m_exhibits;
    CImportOptions m_importOptions;
    bool m_bJson = false;
};

}  // namespace

KAP_REGISTER_COMMAND(CMatchCommand);
