/*
 * Defines the "create" command. It checks every argument before any import: the exhibit arguments,
 * an output that is not a folder, in an existing folder and not one of the inputs, and a parseable
 * date. It then imports the transcript and attaches the exhibits. It applies the --name and --date
 * overrides to the importer. It writes the package through CreateKap, RunCreateKap and
 * FinishCreateKap in that order, and reads the written package back to list its members. The exit
 * status tells usage errors, failure, interruption and success apart.
 */
#include "CExhibitOptions.h"
#include "CImportOptions.h"
#include "CTerminalProgress.h"
#include "Command.h"
#include "CommandImport.h"
#include "Interrupts.h"

#include "control/CHeadlessApp.h"
#include "control/ITranscriptImporter.h"
#include "control/OutputFile.h"
#include "formats/TextConversion.h"
#include "package/KapInspection.h"
#include "workspace/CRegionalDateFormat.h"
#include "workspace/CWorkspace.h"
#include "workspace/WorkspaceReport.h"

#include <cstdio>
#include <filesystem>

namespace {

// "YYYY/MM/DD HH:MM" into its five numbers; false with the reason when the text is not of that form or
// names a date that does not exist.
bool ParseTranscriptDate(const std::string& text, int (&parts)[5], std::string& error)
{
    // Built once, on the first call, from fixed patterns, so the accepted form does not follow the
    // user's regional settings.
    static const CRegionalDateFormat format = CRegionalDateFormat::FromPatterns("yyyy/MM/dd", "HH:mm");
    std::size_t space = text.find(' ');
    STranscriptDate date;
    std::string reason;
    // Text without a space is UNREADABLE without parsing. Otherwise it splits at the first space:
    // the part before is the date and the rest is the time.
    EDateEntry entry = space == std::string::npos ? EDateEntry::UNREADABLE
                                                  : format.ParseDate(text.substr(0, space), date, reason);
    if (entry == EDateEntry::VALID) {
        // The time is parsed only when the date was valid, so a bad date is reported before any
        // time error.
        entry = format.ParseTime(text.substr(space + 1), false, date, reason);
    }
    if (entry == EDateEntry::UNREADABLE) {
        error = "the date '" + text + "' is not of the form YYYY/MM/DD HH:MM";
    } else if (entry == EDateEntry::INVALID) {
        error = "the date '" + text + "' is refused: " + reason;
    }
    // The parts are filled even on failure; the caller uses them only when true is returned.
    parts[0] = date.iYear;
    parts[1] = date.iMonth;
    parts[2] = date.iDay;
    parts[3] = date.iHour;
    parts[4] = date.iMinute;
    return entry == EDateEntry::VALID;
}

// A package that cannot be read back only prints a message; the create command still succeeds.
void PrintPackage(const std::string& path)
{
    SKapInspection inspection;
    std::string error;
    if (!InspectKapFile(path, inspection, error)) {
        PrintCommandMessage("create", "cannot read back '" + path + "': " + error);
        return;
    }
    std::printf("Package: %s\nMembers written:\n", path.c_str());
    for (const SKapMember& member : inspection.members)
        std::printf("  %-32s %12llu bytes\n", member.szName.c_str(),
                    static_cast<unsigned long long>(member.iSize));
    std::printf("Fingerprint: %s\n", inspection.szCommentsFingerprint.c_str());
}

class CCreateCommand : public Command {
public:
    const char* Name() const override { return "create"; }
    const char* Summary() const override
    {
        return "Import a transcript, add exhibit files, match their names and write a package (.kap)";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("TRANSCRIPT", m_szTranscript, "Transcript file to import")->required();
        m_exhibits.Configure(sub);
        sub.add_option("-o,--output", m_szOutput, "The package to write")->required();
        sub.add_option("--name", m_szName, "Transcript name to store in the package");
        sub.add_option("--date", m_szDate, "Transcript date to store: \"YYYY/MM/DD HH:MM\"");
        m_importOptions.Configure(sub);
    }

    // All usage checks run before the import, so bad arguments fail without import work.
    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        std::vector<SExhibitArgument> arguments;
        std::string error;
        if (!m_exhibits.Arguments(arguments, error))
            return Fail(kExitUsage, error);
        // The error_code overload makes a missing output path count as not a folder instead of
        // throwing.
        std::error_code ignored;
        if (std::filesystem::is_directory(m_szOutput, ignored))
            return Fail(kExitUsage,
                        "the output '" + m_szOutput + "' is a folder; name the package file to write");
        std::string folder = std::filesystem::path(m_szOutput).parent_path().string();
        // A bare file name has an empty parent, meaning the current folder, which is not checked.
        if (!folder.empty() && !std::filesystem::is_directory(folder))
            return Fail(kExitUsage, "the folder '" + folder + "' of the package does not exist");
        std::string input = InputNamedByTheOutput(arguments);
        if (!input.empty())
            return Fail(kExitUsage,
                        "the package '" + m_szOutput + "' would replace '" + input + "', which goes into it");
        // The parts stay zero when --date is absent; Create passes them to the importer only when
        // --date was given.
        int date[5] = {};
        std::string dateError;
        if (!m_szDate.empty() && !ParseTranscriptDate(m_szDate, date, dateError))
            return Fail(kExitUsage, dateError);

        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        SCommandImport imported =
            ImportForCommand(Name(), workspace, progress, m_importOptions, m_szTranscript);
        if (imported.iStatus != kExitSuccess)
            return imported.iStatus;
        std::printf("%s", m_importOptions.StoredOptionsLine(app.GetRegistry()).c_str());
        // Only package creation can be cancelled; the import before it runs outside this window.
        BeginCancellableWork();
        int result = Create(workspace, arguments, date);
        EndCancellableWork();
        progress.Finish();
        return result;
    }

private:
    // The transcript or exhibit that the output names, or empty.
    std::string InputNamedByTheOutput(const std::vector<SExhibitArgument>& arguments) const
    {
        // Checks the transcript first, then each exhibit path in argument order; the first input
        // that IsSameFile matches to the output is returned.
        std::vector<std::string> inputs = {m_szTranscript};
        for (const SExhibitArgument& argument : arguments) inputs.push_back(argument.szPath);
        for (const std::string& input : inputs)
            if (IsSameFile(m_szOutput, input))
                return input;
        return "";
    }

    int Create(CWorkspace& workspace, const std::vector<SExhibitArgument>& arguments, const int (&date)[5])
    {
        // A failed attach is reported as a usage error.
        if (!AttachExhibits(Name(), workspace, arguments))
            return kExitUsage;
        ITranscriptImporter& importer = *workspace.Importer();
        if (!m_szName.empty())
            importer.SetTranscriptName(AsCp1252(m_szName).c_str());
        if (!m_szDate.empty())
            importer.SetDate(date[0], date[1], date[2], date[3], date[4]);
        std::printf("%s%s", DescribeTranscript(importer, workspace.GetTranscriptPath()).c_str(),
                    DescribeExhibits(workspace.Exhibits()).c_str());
        // Exits with 1 when package creation does not start.
        if (workspace.CreateKap(false) != CREATE_STARTED)
            return 1;
        SCreateKapResult created = workspace.RunCreateKap(m_szOutput);
        workspace.FinishCreateKap(created);
        if (!created.szErrorText.empty())
            return created.szErrorText == "User cancelled KAP creation process" ? kExitInterrupted
                                                                                : kExitFailure;
        if (!IsInPlaceOutput(created.szCreatedPath))
            PrintPackage(created.szCreatedPath);
        return 0;
    }

    std::string m_szTranscript;
    CExhibitOptions m_exhibits;
    CImportOptions m_importOptions;
    std::string m_szOutput;
    std::string m_szName;
    std::string m_szDate;
};

}  // namespace

KAP_REGISTER_COMMAND(CCreateCommand);
