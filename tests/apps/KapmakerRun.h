#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kaptest {

// Quotes a text for the shell.
inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the built kapmaker with its settings, run log and temporary folders inside the test's folder.
class KapmakerTest : public testing::Test {
protected:
    KapmakerTest()
    {
        std::filesystem::create_directories(m_dir.Path() / "hives");
        std::filesystem::create_directories(m_dir.Path() / "tmp");
    }

    // Runs kapmaker with the arguments, after `script` (shell commands that see the same settings and
    // folders, such as "ulimit -f 8;"); its output goes to `out` and `err`. The exit status, or -1 when the
    // shell did not exit normally.
    int Run(const std::string& arguments, const std::string& script = "")
    {
        std::string command = "export KAPMAKER_REGISTRY_DIR=" + Quote(m_dir / "hives") +
                              " TEMP=" + Quote(Tmp()) + " TMP=" + Quote(Tmp()) + "; " + script + " " +
                              KAPMAKER_EXE + " -q " + arguments + " >" + Quote(m_dir / "out.txt") + " 2>" +
                              Quote(m_dir / "err.txt");
        int status = std::system(command.c_str());
        out = ReadFile(m_dir / "out.txt");
        err = ReadFile(m_dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return m_dir / name; }
    std::string Tmp() const { return m_dir / "tmp"; }
    // Stores a setting the way the program reads it.
    void SetSetting(const std::string& name, const std::string& value)
    {
        WriteFile(m_dir.Path() / "hives" / "HKCU.reg",
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Verbatix\\ActiveKAPMaker\\Settings]\n\"" + name +
                      "\"=\"" + value + "\"\n");
    }

    TempDir m_dir;
    std::string out, err;
};

}  // namespace kaptest
