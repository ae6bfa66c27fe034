#pragma once

#include "control/CActiveKapMakerApp.h"
#include "control/CScriptedFileDialog.h"
#include "control/CScriptedPresenter.h"
#include "control/ILogger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kaptest {

// Sets environment variables for one test and restores their old values afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    void Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Points the hives, the run log and the temporary directories into a fresh folder, and starts the
// application object there with a scripted presenter and scripted file dialogs.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
    {
        m_env.Set("KAPMAKER_REGISTRY_DIR", m_dir / "hives");
        m_env.Set("TEMP", m_dir.Path());
        m_env.Set("TMP", m_dir.Path());
    }
    ~ServicesTest() override { SetExeApp(nullptr); }

    // Starts the application; the run log is switched on unless asked otherwise.
    CActiveKapMakerApp& StartApp(bool logging = true, const std::string& modulePath = "")
    {
        m_app = std::make_unique<CActiveKapMakerApp>(SAppSetup{&m_presenter, &m_dialogs, modulePath});
        m_app->InitInstance();
        m_app->GetLogger()->SetLoggingOn(logging);
        SetExeApp(m_app.get());
        return *m_app;
    }

    std::string HivePath(const std::string& name) const { return m_dir / ("hives/" + name); }
    std::string LogPath() const { return m_dir / "ActiveKAPMaker.log"; }
    std::string LogText() const { return ReadFile(LogPath()); }
    // The messages of the run log, without the time and the source column.
    std::vector<std::string> LogMessages(const std::string& source = "") const
    {
        std::vector<std::string> messages;
        std::string column = (source + std::string(11, ' ')).substr(0, 11);
        std::string text = LogText();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            if (line.size() > 21 && line[2] == ':' && line[8] == ' ' &&
                (source.empty() || line.substr(9, 11) == column)) {
                messages.push_back(line.substr(21));
            }
        }
        return messages;
    }
    bool Logged(const std::string& message) const
    {
        for (const std::string& line : LogMessages()) {
            if (line == message) {
                return true;
            }
        }
        return false;
    }

    TempDir m_dir;
    ScopedEnv m_env;
    CScriptedPresenter m_presenter;
    CScriptedFileDialog m_dialogs;
    std::unique_ptr<CActiveKapMakerApp> m_app;
};

}  // namespace kaptest
