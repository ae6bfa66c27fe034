#include "Command.h"
#include "Interrupts.h"

#include "Version.h"
#include "control/CHeadlessApp.h"

#include <cstdio>
#include <exception>

std::vector<CommandFactory>& CommandFactories()
{
    static std::vector<CommandFactory> factories;
    return factories;
}

int main(int argc, char** argv)
{
    CLI::App app{"kapmaker: imports court transcripts, finds exhibit mentions and builds exhibit packages",
                 "kapmaker"};
    app.set_version_flag("--version", std::string("kapmaker ") + KAP_VERSION_TEXT);
    app.require_subcommand(1);

    SGlobalOptions global;
    CLI::Option* yes =
        app.add_flag("--yes", global.bAssumeYes, "Answer every yes/no question with yes (default: no)");
    bool assumeNo = false;
    app.add_flag("--no", assumeNo, "Answer every yes/no question with no (the default)")->excludes(yes);
    app.add_flag("-q,--quiet", global.bQuiet, "Print no progress bar");

    std::vector<std::unique_ptr<Command>> commands;
    for (const CommandFactory& make : CommandFactories()) {
        commands.push_back(make());
        Command& command = *commands.back();
        command.Configure(*app.add_subcommand(command.Name(), command.Summary()));
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }

    CHeadlessApp services(global.bAssumeYes);
    InstallInterruptHandling(services.GetWorkingRoot());
    for (auto& command : commands) {
        if (app.got_subcommand(command->Name())) {
            try {
                return command->Run(global, services);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "kapmaker %s: %s\n", command->Name(), error.what());
                return 1;
            }
        }
    }
    return 1;
}
