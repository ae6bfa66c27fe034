#pragma once

#include "control/IFileDialogBackend.h"

#include <string>
#include <vector>

class IEXEApp;

// The Open and Save dialogs for every file the user picks. Each chooser remembers in the settings the
// folder it was last used in and the file type last chosen.
class CFileChooser {
public:
    CFileChooser(IEXEApp* app, IFileDialogBackend* backend);
    virtual ~CFileChooser() = default;
    void SetBackend(IFileDialogBackend* backend) { m_pBackend = backend; }

    static const CFileFilterList& TranscriptFilters();
    static const CFileFilterList& ExhibitFilters();
    static const CFileFilterList& PackageOpenFilters();
    static const CFileFilterList& PackageSaveFilters();
    static const CFileFilterList& VideoFilters();

    // 0 when the user chose, -1 otherwise. The filter index counts from 1 and is replaced by the user's.
    int ChooseFileToOpen(void* owner, std::string& path, const CFileFilterList& filters,
                         const std::string& title, const std::string& initialFolder, int& filterIndex,
                         bool hideReadOnly);
    int ChooseFilesToOpen(void* owner, std::vector<std::string>& paths, const CFileFilterList& filters,
                          const std::string& title, const std::string& initialFolder, int& filterIndex,
                          bool hideReadOnly);
    // The path holds the proposed name and receives the choice (emptied on failure); a name typed
    // without an extension gets the default one.
    int ChooseFileToSave(void* owner, std::string& path, const CFileFilterList& filters,
                         const std::string& title, const std::string& initialFolder, int& filterIndex,
                         const std::string& defaultExtension);

    bool ChooseTranscript(void* owner, std::string& path);
    bool ChooseExhibitFile(void* owner, std::string& path);
    bool ChooseExhibitFiles(void* owner, std::vector<std::string>& paths);
    bool ChoosePackageToOpen(void* owner, std::string& path);

private:
    SFileDialogAnswer Run(SFileDialogRequest request);
    std::string SampleFolder() const;
    std::string RememberedFolder(const char* setting, bool sampleWhenEmpty);
    int RememberedFilterIndex(const char* setting, int defaultIndex);
    void Remember(const char* folderSetting, const std::string& folder, const char* filterSetting,
                  int filterIndex);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    IFileDialogBackend* m_pBackend;
};
