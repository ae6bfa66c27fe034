#pragma once

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kaptest {

struct SKapmakerRun {
    int iStatus = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// How a run differs from the usual one.
struct SKapmakerRunSetup {
    long iFileSizeLimit = 0;  // bytes the program may write to one file, as `ulimit -f`; 0: no limit
    std::string szDirectory;  // the working directory; empty: the test's own
    bool bQuiet = true;       // -q before the arguments
    std::function<void(pid_t)> whileRunning;  // called with the program's process while it runs
    std::string szOutput;                     // where the standard output goes; empty: into `out`
};

// Runs the built kapmaker with the arguments exactly as given (no shell), with its settings ("hives"),
// temporary folders ("tmp") and output files inside `dir`.
inline SKapmakerRun RunKapmaker(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                                const SKapmakerRunSetup& setup = {})
{
    std::filesystem::create_directories(dir / "hives");
    std::filesystem::create_directories(dir / "tmp");
    static std::atomic<int> runs{0};  // runs may overlap, each with its own output files
    const std::string number = std::to_string(++runs);
    const std::string outPath = setup.szOutput.empty() ? (dir / ("out." + number)).string() : setup.szOutput;
    const std::string errPath = dir / ("err." + number);
    std::vector<std::string> argv = {KAPMAKER_EXE};
    if (setup.bQuiet)
        argv.push_back("-q");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("KAPMAKER_REGISTRY_DIR", (dir / "hives").c_str(), 1);
        setenv("TEMP", (dir / "tmp").c_str(), 1);
        setenv("TMP", (dir / "tmp").c_str(), 1);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(setup.szDirectory.empty() ? dir.c_str() : setup.szDirectory.c_str()) != 0)
            _exit(127);
        if (setup.iFileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(setup.iFileSizeLimit),
                               static_cast<rlim_t>(setup.iFileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    int status = 0;
    SKapmakerRun run;
    if (child > 0 && setup.whileRunning)
        setup.whileRunning(child);
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.iStatus = WEXITSTATUS(status);
    if (setup.szOutput.empty()) {
        run.out = ReadFile(outPath);
        std::filesystem::remove(outPath);
    }
    run.err = ReadFile(errPath);
    std::filesystem::remove(errPath);
    return run;
}

// A test of kapmaker's commands, each run with its settings, run log and temporary folders inside the
// test's folder.
class KapmakerTest : public testing::Test {
protected:
    // Runs kapmaker; its output goes to `out` and `err`. The exit status, or -1.
    int Run(const std::vector<std::string>& arguments, const SKapmakerRunSetup& setup = {})
    {
        SKapmakerRun run = RunKapmaker(m_dir.Path(), arguments, setup);
        out = run.out;
        err = run.err;
        return run.iStatus;
    }
    std::string Path(const std::string& name) const { return m_dir / name; }
    std::string Tmp() const { return m_dir / "tmp"; }
    // Stores a setting the way the program reads it.
    void SetSetting(const std::string& name, const std::string& value)
    {
        std::filesystem::create_directories(m_dir.Path() / "hives");
        WriteFile(m_dir.Path() / "hives" / "HKCU.reg",
                  "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Verbatix\\ActiveKAPMaker\\Settings]\n\"" + name +
                      "\"=\"" + value + "\"\n");
    }

    TempDir m_dir;
    std::string out, err;
};

}  // namespace kaptest
