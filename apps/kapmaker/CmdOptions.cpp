/*
 * Implements the options sub-command, which lists or changes the import options kept in the
 * registry. Run loads the stored values into a CImportSettings, or with --reset keeps the values
 * it was constructed with. It then applies each --set in command-line order through Parse. If
 * anything was asked to change, it saves the result through Store; otherwise it prints every
 * option as NAME=VALUE. A bad assignment ends the command with status 2 before anything is saved.
 */
#include "Command.h"

#include "control/CHeadlessApp.h"
#include "control/CHiveFile.h"
#include "control/CImportSettings.h"
#include "control/CRegistry.h"

#include <cstdio>
#include <utility>

namespace {

// Returned when a --set names no known option or has a value Set refuses; it has the same value as
// kExitUsage.
constexpr int EXIT_BAD_VALUE = 2;

// Shows the stored import options as NAME=VALUE lines, and changes them.
class COptionsCommand : public Command {
public:
    const char* Name() const override { return "options"; }
    const char* Summary() const override
    {
        return "Show the stored import options as NAME=VALUE lines, or change them";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("--set", m_assignments,
                       "Store NAME=VALUE (repeatable; names as 'kapmaker options' lists them)");
        sub.add_flag("--reset", m_bReset, "Store every import option's default first");
    }

    int Run(const SGlobalOptions&, CHeadlessApp& app) override
    {
        CRegistry* registry = app.GetRegistry();
        if (!registry)
            return Fail(kExitFailure, "the settings are not available");
        // Not loaded under --reset, so Store saves the values a new CImportSettings holds rather
        // than the stored ones.
        CImportSettings wanted;
        if (!m_bReset) {
            wanted.Load(*registry);
        }
        // Each option a --set changed, in command-line order; an option set twice appears twice
        // and is saved twice.
        std::vector<const CImportSettings::SOption*> changed;
        if (!Parse(wanted, changed)) {
            return EXIT_BAD_VALUE;
        }
        // --reset with no --set still saves, so listing happens only when neither option was
        // given.
        if (m_bReset || !changed.empty()) {
            return Store(*registry, wanted, changed);
        }
        for (const CImportSettings::SOption& option : CImportSettings::Options()) {
            std::printf("%s=%s\n", option.szName, wanted.Get(option).c_str());
        }
        return 0;
    }

private:
    // Splits each assignment at its first '=', so "A=b=c" sets A to "b=c". Without '=' the whole
    // text is the name, and the npos check rejects it even if that name exists. The loop stops at
    // the first bad assignment and leaves `wanted` partly changed, which Run then discards.
    bool Parse(CImportSettings& wanted, std::vector<const CImportSettings::SOption*>& changed) const
    {
        for (const std::string& assignment : m_assignments) {
            std::size_t equals = assignment.find('=');
            std::string name = assignment.substr(0, equals);
            const CImportSettings::SOption* option = CImportSettings::FindOption(name);
            std::string error;
            if (equals == std::string::npos || !option) {
                std::fprintf(stderr,
                             "kapmaker options: '%s' is not NAME=VALUE with a known import option name\n",
                             assignment.c_str());
                return false;
            }
            if (!wanted.Set(*option, assignment.substr(equals + 1), error)) {
                PrintCommandMessage(Name(), error);
                return false;
            }
            changed.push_back(option);
        }
        return true;
    }

    int Store(CRegistry& registry, const CImportSettings& wanted,
              const std::vector<const CImportSettings::SOption*>& changed) const
    {
        // With --reset all options are saved first and then each changed one singly. SaveOne
        // stands left of &&, so every option is still tried after an earlier failure.
        bool stored = m_bReset ? wanted.Save(registry) : true;
        for (const CImportSettings::SOption* option : changed) {
            stored = wanted.SaveOne(registry, *option) && stored;
        }
        if (!stored) {
            return Fail(kExitFailure, "could not store the import options in '" +
                                          CHiveFile::PathFor(registry.Root()) + "'");
        }
        return 0;
    }

    std::vector<std::string> m_assignments;
    bool m_bReset = false;
};

}  // namespace

KAP_REGISTER_COMMAND(COptionsCommand);
