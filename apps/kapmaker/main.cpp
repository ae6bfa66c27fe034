/*
 * Builds the command line from every registered command, parses it and runs the single subcommand
 * given. A factory from CommandFactories makes each command, which then configures its own CLI11
 * subcommand. After parsing, the headless services are created and interrupt handling is installed
 * on their working root before the chosen command runs. A failed write to standard output, or an
 * exception from the command, turns into a message on standard error and a failure status.
 */
#include "Command.h"
#include "Interrupts.h"

#include "Version.h"
#include "control/CHeadlessApp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

std::vector<CommandFactory>& CommandFactories()
{
    // The vector is built on its first call, so it exists whenever something first asks for it,
    // even during static initialisation.
    static std::vector<CommandFactory> factories;
    return factories;
}

namespace {

// Help and the version go out as CLI11 prints them (status 0); any other fault of the command line is one
// line naming the command, and status 2.
int ParseFailure(CLI::App& app, const CLI::ParseError& error)
{
    if (error.get_exit_code() == 0)
        return app.exit(error);
    // The message names kapmaker followed by each subcommand that was given, so the help hint
    // points at the right command.
    std::string command = "kapmaker";
    for (const CLI::App* sub : app.get_subcommands()) command += " " + sub->get_name();
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for more information.\n", command.c_str(), error.what(),
                 command.c_str());
    return kExitUsage;
}

// A report that could not be written in full (a full disk, a closed file) makes the command fail.
int CheckStandardOutput(const char* command, int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    PrintCommandMessage(
        command, std::string("cannot write the standard output: ") + std::strerror(errno ? errno : EIO));
    // A failed flush turns success into failure but keeps a status that already reports a fault.
    return status == 0 ? kExitFailure : status;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"kapmaker: imports court transcripts, finds exhibit mentions and builds exhibit packages",
                 "kapmaker"};
    app.set_version_flag("--version", std::string("kapmaker ") + KAP_VERSION_TEXT);
    app.require_subcommand(1);
    app.footer(
        "Exit status: 0 success, 1 failure (the reason is on standard error), 2 a wrong command line, 130 interrupted.");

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
        CLI::App& sub = *app.add_subcommand(command.Name(), command.Summary());
        sub.fallthrough();  // the global options may also follow the command
        command.Configure(sub);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ParseFailure(app, error);
    }

    CHeadlessApp services(global.bAssumeYes);
    // This runs only after parsing, so a Ctrl-C during help or a parse error still gets the
    // default handling.
    InstallInterruptHandling(services.GetWorkingRoot());
    for (auto& command : commands) {
        if (app.got_subcommand(command->Name())) {
            services.SetMessageCaption(std::string("kapmaker ") + command->Name());
            try {
                return CheckStandardOutput(command->Name(), command->Run(global, services));
            } catch (const std::exception& error) {
                PrintCommandMessage(command->Name(), error.what());
                return kExitFailure;
            }
        }
    }
    // Reached only if no subcommand matched, which require_subcommand(1) leaves no room for after
    // a successful parse.
    return kExitFailure;
}
