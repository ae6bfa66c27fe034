#pragma once

#include "control/CLocateVideoDlgIntf.h"
#include "workspace/CreateKapWorker.h"
#include "workspace/ExhibitArguments.h"
#include "workspace/ExtractKap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CExhibitList;
class CExhibitMatcher;
class ITranscriptImporter;
class IEXEApp;
class ILogger;
class CProgressDlgIntf;

// The exhibit window's state and flows without a window, for the command line: one shown transcript, the
// exhibit list and the matcher. Imports follow the import flow with the stored import options (the
// options dialog is never shown), and creating and opening packages run the same worker bodies as the
// desktop program, on the calling thread. Messages reach the user through the logger.
class CHeadlessWorkspace : public CLocateVideoDlgIntf {
public:
    CHeadlessWorkspace(IEXEApp* services, CProgressDlgIntf* progress);
    ~CHeadlessWorkspace() override;
    CHeadlessWorkspace(const CHeadlessWorkspace&) = delete;
    CHeadlessWorkspace& operator=(const CHeadlessWorkspace&) = delete;

    // A video named in the transcript that cannot be found stays unfound: there is no one to ask.
    bool LocateVideo(std::string& path) override;

    // True when the transcript was imported and is now the shown one; the exhibits stay and are rematched.
    bool ImportTranscript(const std::string& path);
    bool AddExhibits(const std::vector<SExhibitArgument>& arguments, std::vector<std::string>& notices,
                     std::string& error);
    void MatchExhibits();

    SCreateKapResult CreateKap(const std::string& outputPath, std::int64_t creationTime = 0);
    // Unpacks into the directory (empty: working directory 1) and makes the package's transcript and
    // exhibits the shown ones.
    SExtractKapResult OpenKap(const std::string& packagePath, const std::string& directory);

    ITranscriptImporter* Importer() { return m_pImporter.get(); }
    CExhibitList& Exhibits() { return *m_pExhibits; }
    const std::string& GetTranscriptPath() const { return m_szTranscriptPath; }
    const std::string& GetVideoPath() const { return m_szVideoPath; }
    // The blank-line mode the transcript is read with, so that line ordinals agree with the hits.
    int GetBlankLineMode() const { return m_iBlankLineMode < 0 ? 1 : m_iBlankLineMode; }

private:
    bool ConfigureImport(ITranscriptImporter& importer, const std::string& path);
    bool RunImport(ITranscriptImporter& importer, const std::string& path);
    void LoadMatcher();
    void Clear();

    IEXEApp* m_pServices;
    ILogger* m_pLogger;
    CProgressDlgIntf* m_pProgress;
    std::unique_ptr<ITranscriptImporter> m_pImporter;
    std::unique_ptr<CExhibitList> m_pExhibits;
    std::unique_ptr<CExhibitMatcher> m_pMatcher;
    std::string m_szTranscriptPath;
    std::string m_szVideoPath;
    std::string m_szOpenedPackagePath;
    int m_iBlankLineMode = 0;
};
