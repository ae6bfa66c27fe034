#include "CTerminalProgress.h"
#include "Command.h"
#include "Interrupts.h"

#include "control/CHeadlessApp.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "formats/CImporterTextReader.h"
#include "formats/TextConversion.h"
#include "workspace/CWorkspace.h"
#include "workspace/ExhibitArguments.h"
#include "workspace/WorkspaceReport.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using exhibit_text::FixedText;

namespace {

std::string JsonString(const std::string& cp1252)
{
    std::string json = "\"";
    for (char c : Cp1252ToUtf8(cp1252)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::vector<std::string> ReadLineTexts(ITranscriptReader& reader, int mode)
{
    std::vector<std::string> lines;
    reader.Restart(mode);
    std::string text;
    while (reader.ReadNextLine(text)) {
        lines.push_back(text);
    }
    return lines;
}

class CMatchReport {
public:
    CMatchReport(CExhibitList& list, const std::vector<std::string>& lines) : m_list(list), m_lines(lines) {}

    void PrintText() const
    {
        int total = 0;
        m_list.Reset();
        while (CExhibit* next = m_list.GetNext()) {
            CExhibit& exhibit = *next;
            std::vector<std::string> names = exhibit.GetNameList();
            std::printf("%s  (%s)  %s\n", Cp1252ToUtf8(names[0]).c_str(),
                        Cp1252ToUtf8(exhibit.GetFullPath()).c_str(), Count(exhibit.GetHitCount()).c_str());
            if (names.size() > 1) {
                std::printf("  also named: %s\n", Cp1252ToUtf8(JoinAlternates(names)).c_str());
            }
            for (const CExhibitHit& hit : exhibit.GetHits()) {
                std::printf("  %s  %s\n", Cp1252ToUtf8(HitLocation(hit)).c_str(),
                            Cp1252ToUtf8(LineText(hit)).c_str());
            }
            total += exhibit.GetHitCount();
        }
        std::printf("Total: %d %s\n", total, total == 1 ? "match" : "matches");
    }

    void PrintJson() const
    {
        std::string json = "{\"exhibits\": [";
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
    static std::string Count(int hits)
    {
        return hits == 1 ? "[1 match]" : "[" + std::to_string(hits) + " matches]";
    }

    static std::string JoinAlternates(const std::vector<std::string>& names)
    {
        std::string joined;
        for (std::size_t i = 1; i < names.size(); ++i) {
            joined += (i > 1 ? ", " : "") + names[i];
        }
        return joined;
    }

    std::string LineText(const CExhibitHit& hit) const
    {
        std::size_t line = static_cast<std::size_t>(hit.line);
        return line < m_lines.size() ? exhibit_text::Trim(m_lines[line]) : std::string();
    }

    std::string ExhibitJson(CExhibit& exhibit) const
    {
        std::vector<std::string> names = exhibit.GetNameList();
        std::string json = "{\"id\": " + std::to_string(exhibit.GetId()) +
                           ", \"primary\": " + JsonString(names[0]) + ", \"names\": [";
        for (std::size_t i = 0; i < names.size(); ++i) {
            json += (i ? ", " : "") + JsonString(names[i]);
        }
        json += "], \"file\": " + JsonString(exhibit.GetFullPath()) + ", \"hits\": [";
        const char* separator = "";
        for (const CExhibitHit& hit : exhibit.GetHits()) {
            json += separator;
            json += "{\"page\": " + JsonString(FixedText(hit.pageName)) +
                    ", \"line\": " + JsonString(FixedText(hit.lineName)) +
                    ", \"name\": " + JsonString(FixedText(hit.pat)) +
                    ", \"text\": " + JsonString(LineText(hit)) + "}";
            separator = ", ";
        }
        return json + "]}";
    }

    CExhibitList& m_list;
    const std::vector<std::string>& m_lines;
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
        sub.add_option(
            "--exhibit", m_exhibitArguments,
            "An exhibit file and its names: PATH[=PRIMARY[|ALTERNATE...]] (default primary name: the file name without folder and extension); repeat for more exhibits");
        sub.add_flag("--json", m_bJson, "Print the exhibits and their hits as JSON");
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        std::vector<SExhibitArgument> arguments;
        std::string error;
        if (!ParseArguments(arguments, error)) {
            return Fail(error);
        }
        std::string problem = ReadableFileProblem(m_szTranscript);
        if (!problem.empty()) {
            return Fail("cannot read '" + m_szTranscript + "': " + problem);
        }
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        BeginCancellableWork();
        EImportOutcome imported = workspace.ImportTranscript(STranscriptImportRequest(m_szTranscript));
        EndCancellableWork();
        progress.Finish();
        if (imported != EImportOutcome::Imported) {
            return imported == EImportOutcome::Cancelled ? 130 : 1;
        }
        std::vector<std::string> notices;
        bool added = workspace.AddExhibits(arguments, notices, error);
        for (const std::string& notice : notices) {
            std::fprintf(stderr, "kapmaker match: %s\n", notice.c_str());
        }
        if (!added) {
            return Fail(error);
        }
        workspace.RematchExhibits();
        CImporterTextReader reader(workspace.Importer(), app.GetLogger());
        std::vector<std::string> lines = ReadLineTexts(reader, workspace.GetBlankLineMode());
        CMatchReport report(workspace.Exhibits(), lines);
        m_bJson ? report.PrintJson() : report.PrintText();
        return 0;
    }

private:
    bool ParseArguments(std::vector<SExhibitArgument>& arguments, std::string& error) const
    {
        for (const std::string& text : m_exhibitArguments) {
            SExhibitArgument argument;
            if (!ParseExhibitArgument(text, argument, error)) {
                return false;
            }
            arguments.push_back(argument);
        }
        return true;
    }

    int Fail(const std::string& reason) const
    {
        std::fprintf(stderr, "kapmaker match: %s\n", reason.c_str());
        return 2;
    }

    std::string m_szTranscript;
    std::vector<std::string> m_exhibitArguments;
    bool m_bJson = false;
};

}  // namespace

KAP_REGISTER_COMMAND(CMatchCommand);
