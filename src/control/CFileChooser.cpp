/*
 * Puts the program's Open and Save dialogs on top of an interchangeable dialog backend. Run
 * normalises each request and turns a missing backend or an empty choice into failure. The
 * ChooseFile* calls copy an answer into the caller's references only when the user chose. The
 * named choosers wrap those calls: each reads a starting folder and a filter index from the
 * settings and writes them back after a successful choice. Settings are fetched through the
 * application on every call, and each settings step is skipped when the application or its store
 * is null.
 */
#include "control/CFileChooser.h"

#include "control/AppLog.h"
#include "control/CFileUtils.h"
#include "control/CRegistry.h"
#include "control/DataFolders.h"
#include "control/IEXEApp.h"

#include <cstdarg>

CFileChooser::CFileChooser(IEXEApp* app, IFileDialogBackend* backend) : m_pApp(app), m_pBackend(backend) {}

// The stored filter index ("TranscriptExtensionFilter") counts in this list, so new kinds go at its end.
const CFileFilterList& CFileChooser::TranscriptFilters()
{
    // Function-local statics, built on first use and shared by every caller. The transcript
    // default index 2 is "Text (*.txt)".
    static const CFileFilterList filters = {{"Text or PTF (*.txt, *.ptf)", "*.txt;*.ptf"},
                                            {"Text (*.txt)", "*.txt"},
                                            {"PTF (*.ptf)", "*.ptf"},
                                            {"Sanction (*.mdb)", "*.mdb"},
                                            {"All", "*.*"},
                                            {"PDF (*.pdf)", "*.pdf"},
                                            {"Word 2007 (*.docx)", "*.docx"}};
    return filters;
}

const CFileFilterList& CFileChooser::ExhibitFilters()
{
    static const CFileFilterList filters = {
        {"Exhibit Files (*.pdf, *.tif, *.tiff, *.jpg)", "*.pdf;*.tif;*.tiff;*.jpg"},
        {"PDF (*.pdf)", "*.pdf"},
        {"TIFF (*.tif, *.tiff)", "*.tif;*.tiff"},
        {"JPEG (*.jpg)", "*.jpg"},
        {"All", "*.*"}};
    return filters;
}

const CFileFilterList& CFileChooser::PackageOpenFilters()
{
    // A single entry, so any index other than 1 is reset to 1 by Run.
    static const CFileFilterList filters = {{"KAP (*.kap)", "*.kap"}};
    return filters;
}

const CFileFilterList& CFileChooser::PackageSaveFilters()
{
    static const CFileFilterList filters = {{"KAP (*.kap)", "*.kap"}, {"All", "*.*"}};
    return filters;
}

const CFileFilterList& CFileChooser::VideoFilters()
{
    static const CFileFilterList filters = {{"All (*.*)", "*.*"}};
    return filters;
}

void CFileChooser::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CFileChooser", format, args);
    va_end(args);
}

SFileDialogAnswer CFileChooser::Run(SFileDialogRequest request)
{
    // The request is taken by value, so this correction never reaches the caller's copy. With
    // seven filters, an index of 0 or 9 becomes 1; an empty list always gives 1.
    int count = static_cast<int>(request.filters.size());
    if (request.iFilterIndex < 1 || request.iFilterIndex > count) {
        request.iFilterIndex = 1;
    }
    if (!m_pBackend) {
        Log("No file dialog is available in this program");
        // The failure answer carries no paths and the corrected index.
        return {EFileDialogOutcome::FAILED, {}, request.iFilterIndex};
    }
    SFileDialogAnswer answer = m_pBackend->Run(request);
    // Because of this step, callers may read paths.front() whenever the outcome is CHOSEN.
    if (answer.eOutcome == EFileDialogOutcome::CHOSEN && answer.paths.empty()) {
        answer.eOutcome = EFileDialogOutcome::FAILED;
    }
    return answer;
}

int CFileChooser::ChooseFileToOpen(void* owner, std::string& path, const CFileFilterList& filters,
                                   const std::string& title, const std::string& initialFolder,
                                   int& filterIndex, bool hideReadOnly)
{
    // The caller's current path goes in as the proposed name; open dialogs get no default
    // extension.
    SFileDialogAnswer answer = Run({EFileDialogKind::OPEN_ONE, owner, title, initialFolder, path, filters,
                                    filterIndex, hideReadOnly, ""});
    if (answer.eOutcome != EFileDialogOutcome::CHOSEN) {
        return -1;
    }
    // path and filterIndex are left untouched unless the user chose.
    path = answer.paths.front();
    filterIndex = answer.iFilterIndex;
    return 0;
}

int CFileChooser::ChooseFilesToOpen(void* owner, std::vector<std::string>& paths,
                                    const CFileFilterList& filters, const std::string& title,
                                    const std::string& initialFolder, int& filterIndex, bool hideReadOnly)
{
    // Several files are picked, so no proposed name is given.
    SFileDialogAnswer answer = Run({EFileDialogKind::OPEN_MANY, owner, title, initialFolder, "", filters,
                                    filterIndex, hideReadOnly, ""});
    if (answer.eOutcome != EFileDialogOutcome::CHOSEN) {
        return -1;
    }
    paths = answer.paths;
    filterIndex = answer.iFilterIndex;
    return 0;
}

int CFileChooser::ChooseFileToSave(void* owner, std::string& path, const CFileFilterList& filters,
                                   const std::string& title, const std::string& initialFolder,
                                   int& filterIndex, const std::string& defaultExtension)
{
    // Save dialogs always hide the read-only option.
    SFileDialogAnswer answer = Run({EFileDialogKind::SAVE, owner, title, initialFolder, path, filters,
                                    filterIndex, true, defaultExtension});
    if (answer.eOutcome != EFileDialogOutcome::CHOSEN) {
        // Unlike the open calls, a cancelled or failed save empties the path.
        path.clear();
        if (answer.eOutcome == EFileDialogOutcome::FAILED) {
            Log("The common dialog box function failed during initialization. This error often occurs when sufficient memory is not available.");
        } else {
            Log("%s", "");
        }
        return -1;
    }
    path = answer.paths.front();
    // The name is what follows the last '/'. With default "kap": "/home/u/out" becomes
    // "/home/u/out.kap", while "/home/u/out.txt" stays. A dot in a folder name does not count, and
    // a path ending in '/' gets nothing.
    std::string name = path.substr(CFileUtils::GetDirectoryOf(path).size());
    if (!defaultExtension.empty() && !name.empty() && name.find('.') == std::string::npos) {
        path += "." + defaultExtension;
    }
    filterIndex = answer.iFilterIndex;
    return 0;
}

std::string CFileChooser::SampleFolder() const
{
    std::string appDirectory = m_pApp ? m_pApp->GetAppDirectory() : std::string();
    std::string installed = FindDataFolder(appDirectory, "Sample");
    // When no installed Sample folder is found, the fallback is "<application folder>/Sample";
    // with no application that is "/Sample".
    return installed.empty() ? appDirectory + "/Sample" : installed;
}

std::string CFileChooser::RememberedFolder(const char* setting, bool sampleWhenEmpty)
{
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    std::string folder = registry ? registry->ReadString(setting) : "";
    // An empty setting gives the sample folder only when asked; otherwise the dialog gets an empty
    // starting folder.
    return folder.empty() && sampleWhenEmpty ? SampleFolder() : folder;
}

int CFileChooser::RememberedFilterIndex(const char* setting, int defaultIndex)
{
    // Starts at the default, so without a settings store the default is the answer.
    int index = defaultIndex;
    if (CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr) {
        registry->ReadDword(setting, index, defaultIndex);
    }
    return index;
}

void CFileChooser::Remember(const char* folderSetting, const std::string& folder, const char* filterSetting,
                            int filterIndex)
{
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    if (!registry) {
        return;
    }
    // A null filter setting stores only the folder, as the package chooser needs.
    if (filterSetting) {
        registry->WriteDword(filterSetting, filterIndex);
    }
    // The folder is stored as GetDirectoryOf gives it, with its final '/'.
    registry->WriteString(folderSetting, folder.c_str());
}

bool CFileChooser::ChooseTranscript(void* owner, std::string& path)
{
    int index = RememberedFilterIndex("TranscriptExtensionFilter", 2);
    // Cleared so the dialog opens with no proposed name.
    path.clear();
    if (ChooseFileToOpen(owner, path, TranscriptFilters(), "Select the transcript",
                         RememberedFolder("TranscriptPath", true), index, true) != 0) {
        return false;
    }
    Remember("TranscriptPath", CFileUtils::GetDirectoryOf(path), "TranscriptExtensionFilter", index);
    return true;
}

bool CFileChooser::ChooseExhibitFile(void* owner, std::string& path)
{
    int index = RememberedFilterIndex("ExhibitExtensionFilter", 1);
    path.clear();
    // A single exhibit starts empty when no folder is remembered, whereas ChooseExhibitFiles falls
    // back to the sample folder.
    if (ChooseFileToOpen(owner, path, ExhibitFilters(), "Select exhibit file",
                         RememberedFolder("ExhibitPath", false), index, true) != 0) {
        return false;
    }
    Remember("ExhibitPath", CFileUtils::GetDirectoryOf(path), "ExhibitExtensionFilter", index);
    return true;
}

bool CFileChooser::ChooseExhibitFiles(void* owner, std::vector<std::string>& paths)
{
    int index = RememberedFilterIndex("ExhibitExtensionFilter", 1);
    std::vector<std::string> chosen;
    if (ChooseFilesToOpen(owner, chosen, ExhibitFilters(), "Select exhibit files",
                          RememberedFolder("ExhibitPath", true), index, true) != 0) {
        return false;
    }
    // Run guarantees a non-empty list on success; the remembered folder comes from the first file
    // alone.
    std::string folder = CFileUtils::GetDirectoryOf(chosen.front());
    Remember("ExhibitPath", folder, "ExhibitExtensionFilter", index);
    Log("driveDir is '%s'", folder.c_str());
    // The folder ends with '/', so cutting its length off leaves just the file name.
    Log("currentFilename = '%s'", chosen.front().substr(folder.size()).c_str());
    // The caller's list changes only on success.
    paths = std::move(chosen);
    return true;
}

bool CFileChooser::ChoosePackageToOpen(void* owner, std::string& path)
{
    // Packages always start at filter 1 and their index is never stored; only the folder is
    // remembered.
    int index = 1;
    path.clear();
    if (ChooseFileToOpen(owner, path, PackageOpenFilters(), "Select the KAP",
                         RememberedFolder("OpenKapPath", false), index, true) != 0) {
        return false;
    }
    Remember("OpenKapPath", CFileUtils::GetDirectoryOf(path), nullptr, 0);
    return true;
}
