/*
 * Defines the "info" command. It first inspects the package file directly for its members,
 * comments and three fingerprints. Then it opens the package in a workspace to read the transcript
 * and exhibits. It prints either text or JSON. A package that fails to open is still described,
 * without transcript or exhibits. The exit status is success only when the fingerprints agree and
 * the open succeeded.
 */
#include "CTerminalProgress.h"
#include "Command.h"
#include "CommandImport.h"
#include "JsonText.h"

#include "control/CHeadlessApp.h"
#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitList.h"
#include "formats/TextConversion.h"
#include "package/KapInspection.h"
#include "workspace/CWorkspace.h"

#include <cstdio>

namespace {

// Converts the Windows-1252 names held by the importer and exhibits to UTF-8 for printing.
std::string Utf8(const std::string& cp1252)
{
    return Cp1252ToUtf8(cp1252);
}

class CInfoCommand : public Command {
public:
    const char* Name() const override { return "info"; }
    const char* Summary() const override
    {
        return "Show a package's transcript, exhibits, comments and members, and whether its fingerprints match its stored DOM";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("PACKAGE", m_szPackage, "The package (.kap) to inspect")->required();
        sub.add_flag("--json", m_bJson, "Print the same as JSON");
    }

    int Run(const SGlobalOptions& global, CHeadlessApp& app) override
    {
        SKapInspection inspection;
        std::string error;
        // An unreadable package stops the command before any workspace is made.
        if (!InspectKapFile(m_szPackage, inspection, error))
            return Fail(kExitFailure, "'" + m_szPackage + "': " + error);
        // the package is opened in the program's own working folder, which goes when it ends
        app.SetAllowsOldPackages(true);
        CTerminalProgress progress(!global.bQuiet);
        CWorkspace workspace(&app, &progress);
        const bool opened = OpenPackageForCommand(Name(), workspace, progress, m_szPackage) == kExitSuccess;
        // The workspace is passed only when the open succeeded; a null workspace leaves out the
        // transcript part.
        const std::string text = m_bJson ? Json(inspection, opened ? &workspace : nullptr)
                                         : Text(inspection, opened ? &workspace : nullptr);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return inspection.FingerprintsAgree() && opened ? kExitSuccess : kExitFailure;
    }

private:
    // Lists comment fields with an empty key skipped, each member with its size and stored size,
    // and the three fingerprints. A missing DOM or EEX member shows a placeholder in place of its
    // fingerprint.
    std::string Text(const SKapInspection& inspection, CWorkspace* workspace) const
    {
        std::string text = "Package: " + m_szPackage + "\n";
        if (workspace)
            text += TranscriptText(*workspace);
        for (const CommentsElement& field : inspection.comments)
            if (!field.first.empty())
                text += "  " + Padded(field.first + ":", 22) + " " + field.second + "\n";
        text += "Members: " + std::to_string(inspection.members.size()) + "\n";
        for (const SKapMember& member : inspection.members)
            text += "  " + Padded(member.szName, 32) + " " + std::to_string(member.iSize) + " bytes (" +
                    std::to_string(member.iCompressedSize) + " stored)\n";
        text += "Fingerprint of the stored DOM: " +
                (inspection.bHasDom ? inspection.szDomFingerprint : "(no transcript.xml member)") + "\n";
        text += "Fingerprint in the EEX header:  " +
                (inspection.bHasEex ? inspection.szEexFingerprint : "(no transcript.eex member)") + "\n";
        text += "Fingerprint in the comments:    " + inspection.szCommentsFingerprint + "\n";
        text += inspection.FingerprintsAgree() ? "Verification: OK\n"
                                               : "Verification: FAILED - the fingerprints do not agree\n";
        return text;
    }

    // The date line is left out when the importer has no date. Each exhibit prints its first name
    // with its hit count, then each further name on its own line, so every exhibit needs at least
    // one name.
    static std::string TranscriptText(CWorkspace& workspace)
    {
        ITranscriptImporter& importer = *workspace.Importer();
        std::string text = "Transcript: " + Utf8(importer.GetTranscriptName()) + "\n";
        const std::string date = importer.GetDate();
        if (!date.empty())
            text += "  date: " + date + "\n";
        text += "  pages: " + std::to_string(importer.GetPageCount()) + "\n";
        CExhibitList& exhibits = workspace.Exhibits();
        text += "Exhibits: " + std::to_string(exhibits.GetCount()) + "\n";
        // Rewinds the exhibit list so the walk starts at the first exhibit.
        exhibits.Reset();
        while (CExhibit* exhibit = exhibits.GetNext()) {
            const std::vector<std::string>& names = exhibit->GetNameList();
            text += "  " + Utf8(names[0]) + "  " + std::to_string(exhibit->GetHitCount()) +
                    (exhibit->GetHitCount() == 1 ? " mention" : " mentions") + "\n";
            for (std::size_t i = 1; i < names.size(); ++i) text += "    also: " + Utf8(names[i]) + "\n";
        }
        return text;
    }

    // Assembles the JSON by hand. The separator starts empty so the first comment field gets no
    // leading comma. Unlike the text form, the fingerprints go out as they are, without checking
    // bHasDom or bHasEex.
    std::string Json(const SKapInspection& inspection, CWorkspace* workspace) const
    {
        std::string json = "{\"package\": " + JsonText(m_szPackage) + ", \"transcript\": ";
        // Without a workspace both the transcript and exhibits keys are still written, as null, so
        // the object keeps the same keys.
        json += workspace ? TranscriptJson(*workspace) : "null, \"exhibits\": null";
        json += ", \"comments\": {";
        const char* separator = "";
        for (const CommentsElement& field : inspection.comments) {
            if (!field.first.empty()) {
                json += separator + JsonText(field.first) + ": " + JsonTextOrNull(field.second);
                separator = ", ";
            }
        }
        json += "}, \"members\": [";
        for (std::size_t i = 0; i < inspection.members.size(); ++i) {
            const SKapMember& member = inspection.members[i];
            json += std::string(i ? ", " : "") + "{\"name\": " + JsonText(member.szName) +
                    ", \"size\": " + std::to_string(member.iSize) +
                    ", \"stored\": " + std::to_string(member.iCompressedSize) + "}";
        }
        json += "], \"fingerprints\": {\"dom\": " + JsonTextOrNull(inspection.szDomFingerprint) +
                ", \"eex\": " + JsonTextOrNull(inspection.szEexFingerprint) +
                ", \"comments\": " + JsonTextOrNull(inspection.szCommentsFingerprint) +
                "}, \"verified\": " + (inspection.FingerprintsAgree() ? "true" : "false") + "}\n";
        return json;
    }

    // Returns the transcript object, then the exhibits key and array, so it fills two keys of the
    // outer object.
    static std::string TranscriptJson(CWorkspace& workspace)
    {
        ITranscriptImporter& importer = *workspace.Importer();
        std::string json = "{\"name\": " + JsonTextOrNull(Utf8(importer.GetTranscriptName())) +
                           ", \"date\": " + JsonTextOrNull(importer.GetDate()) +
                           ", \"pages\": " + std::to_string(importer.GetPageCount()) + "}, \"exhibits\": [";
        CExhibitList& exhibits = workspace.Exhibits();
        exhibits.Reset();
        const char* separator = "";
        while (CExhibit* exhibit = exhibits.GetNext()) {
            std::vector<std::string> names;
            for (const std::string& name : exhibit->GetNameList()) names.push_back(Utf8(name));
            json += separator + std::string("{\"names\": ") + JsonTextList(names) +
                    ", \"mentions\": " + std::to_string(exhibit->GetHitCount()) + "}";
            separator = ", ";
        }
        return json + "]";
    }

    // Pads with spaces to the width and returns longer text unchanged; for example, "date:" at
    // width 22 gains 17 spaces.
    static std::string Padded(const std::string& text, std::size_t width)
    {
        return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
    }

    std::string m_szPackage;
    bool m_bJson = false;
};

}  // namespace

KAP_REGISTER_COMMAND(CInfoCommand);
