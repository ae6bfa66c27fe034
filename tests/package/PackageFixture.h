#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/CLocateVideoDlgIntf.h"
#include "control/CProgressDlgIntf.h"
#include "control/CScriptedFileDialog.h"
#include "control/CScriptedPresenter.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The files below a folder, by path relative to it, sorted.
inline std::vector<std::string> FilesIn(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error))
        names.push_back(std::filesystem::relative(entry.path(), directory).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A progress sink that records every status with the percentage in force, and asks to cancel once the
// status named in cancelAt has been shown.
class RecordingProgress : public CProgressDlgIntf {
public:
    void SetStatusText(const char* text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        steps.emplace_back(percent, text);
        if (!cancelAt.empty() && cancelAt == text)
            m_bCancel = true;
    }
    void SetPercent(int value) override { percent = value; }
    void ShowProgress() override { ++shown; }
    void HideProgress() override { ++hidden; }
    bool TestAndClearCancel() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_bCancel, false);
    }
    std::vector<std::string> Statuses() const
    {
        std::vector<std::string> texts;
        for (const auto& step : steps) texts.push_back(step.second);
        return texts;
    }

    int percent = 0;
    int shown = 0;
    int hidden = 0;
    std::string cancelAt;
    std::vector<std::pair<int, std::string>> steps;

private:
    std::mutex m_mutex;
    bool m_bCancel = false;
};

// The owner a package builder is handed; it never finds video files.
class NoVideoLocator : public CLocateVideoDlgIntf {
public:
    bool LocateVideo(std::string&) override { return false; }
};

// The application services on a private settings folder and temporary folder.
class PackageServices {
public:
    PackageServices()
    {
        setenv("KAPMAKER_REGISTRY_DIR", (root / "registry").c_str(), 1);
        setenv("TMP", (root / "tmp").c_str(), 1);
        setenv("TEMP", (root / "tmp").c_str(), 1);
        std::filesystem::create_directories(root.Path() / "tmp");
        std::filesystem::create_directories(root.Path() / "registry");
        app.InitInstance();
    }
    ~PackageServices()
    {
        app.ExitInstance();
        unsetenv("KAPMAKER_REGISTRY_DIR");
        unsetenv("TMP");
        unsetenv("TEMP");
    }
    std::string Tmp() const { return root / "tmp"; }

    kaptest::TempDir root;
    CScriptedPresenter presenter;
    CScriptedFileDialog dialogs;
    CActiveKapMakerApp app{SAppSetup{&presenter, &dialogs, ""}};
};
