/*
 * Turns the repeatable --exhibit texts into exhibit arguments. A folder expands to its regular,
 * non-hidden, non-symlink files, sorted by file name with CompareNatural. Any other text goes
 * through ParseExhibitArgument. With --standard-aliases, each argument gains the alias spellings
 * of its primary name. Configure binds the options on the subcommand; Arguments reads them after
 * parsing and stops at the first error.
 */
#include "CExhibitOptions.h"

#include "exhibits/CompareNatural.h"
#include "exhibits/StandardAliases.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

void CExhibitOptions::Configure(CLI::App& sub)
{
    sub.add_option(
        "--exhibit", m_texts,
        "An exhibit file and its names: PATH[=PRIMARY[|ALTERNATE...]] (default primary name: the file name without folder and extension), or a folder: each of its files in natural order, named by its file name; repeat for more exhibits");
    sub.add_flag(
        "--standard-aliases", m_bStandardAliases,
        "Give an exhibit named \"<label> <id>\" the usual written forms as alternate names: Exhibit No. 12, Exhibit Number 12, Ex. 12; PX 12 also as PX-12, PX12, PTX 12, Plaintiff's Exhibit 12; likewise DX, DTX, Defendant's and JX, Joint");
}

bool CExhibitOptions::Arguments(std::vector<SExhibitArgument>& arguments, std::string& error) const
{
    for (const std::string& text : m_texts) {
        // The error from is_directory is ignored: a path that cannot be checked is treated as a
        // file argument.
        std::error_code ignored;
        std::vector<SExhibitArgument> found;
        if (fs::is_directory(text, ignored)) {
            if (!AddFolder(text, found, error))
                return false;
        } else {
            SExhibitArgument argument;
            if (!ParseExhibitArgument(text, argument, error))
                return false;
            found.push_back(argument);
        }
        // Aliases are added after a folder expands, so each of its files gets its own aliases.
        for (SExhibitArgument& argument : found) {
            AddStandardAliases(argument);
            arguments.push_back(argument);
        }
    }
    return true;
}

bool CExhibitOptions::AddFolder(const std::string& folder, std::vector<SExhibitArgument>& arguments,
                                std::string& error) const
{
    std::error_code failure;
    std::vector<std::string> files;
    // The loop stops at the first error from opening, advancing or an entry check, and that error
    // fails the whole folder.
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure))
        if (entry->is_regular_file(failure) && !entry->is_symlink(failure) &&
            entry->path().filename().string()[0] != '.')
            files.push_back(entry->path().string());
    if (failure) {
        error = "cannot read the folder '" + folder + "': " + failure.message();
        return false;
    }
    if (files.empty()) {
        error = "the folder '" + folder + "' holds no exhibit files";
        return false;
    }
    // Only the file name is compared, so the folder part never affects the order.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return CompareNatural(fs::path(a).filename().string(), fs::path(b).filename().string()) < 0;
    });
    // Each file starts with no names, so its primary name falls back to the default.
    for (const std::string& file : files) arguments.push_back(SExhibitArgument{file, {}});
    return true;
}

void CExhibitOptions::AddStandardAliases(SExhibitArgument& argument) const
{
    if (!m_bStandardAliases)
        return;
    // An empty placeholder keeps index 0 for the primary, so an alias is never taken as the
    // primary; the placeholder stays empty and the default name still applies.
    if (argument.names.empty())
        argument.names.push_back("");
    const std::string primary =
        argument.names[0].empty() ? DefaultPrimaryName(argument.szPath) : argument.names[0];
    for (const std::string& alias : StandardAliases(primary))
        if (std::find(argument.names.begin(), argument.names.end(), alias) == argument.names.end())
            argument.names.push_back(alias);
}
