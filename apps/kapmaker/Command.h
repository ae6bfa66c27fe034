#pragma once

#include "CommandMessage.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHeadlessApp;

// Options every sub-command sees, set on the main command line.
struct SGlobalOptions {
    bool bAssumeYes = false;  // answer yes/no questions with yes (default: no)
    bool bQuiet = false;
};

// One sub-command of kapmaker. Each lives in a .cpp of its own and registers itself with
// KAP_REGISTER_COMMAND, so adding a command touches one file. Run works through the process's one
// application object, which main makes before it and removes after it.
class Command {
public:
    virtual ~Command() = default;
    virtual const char* Name() const = 0;
    virtual const char* Summary() const = 0;
    virtual void Configure(CLI::App& sub) = 0;
    virtual int Run(const SGlobalOptions& global, CHeadlessApp& app) = 0;

protected:
    // Prints "kapmaker NAME: reason" on stderr and returns the status.
    int Fail(int status, const std::string& reason) const
    {
        PrintCommandMessage(Name(), reason);
        return status;
    }
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;
std::vector<CommandFactory>& CommandFactories();

struct CommandRegistrar {
    explicit CommandRegistrar(CommandFactory factory) { CommandFactories().push_back(std::move(factory)); }
};

#define KAP_REGISTER_COMMAND(Class) \
    static const CommandRegistrar registrar_##Class([] { return std::make_unique<Class>(); })
