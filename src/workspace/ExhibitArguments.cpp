/*
 * Turns command-line exhibit arguments into exhibits in a CExhibitList. ParseExhibitArgument
 * splits one argument into a path and names, testing candidate "=" positions against the file
 * system so that a path holding "=" survives. AddExhibitArguments then takes each parsed argument
 * in order: it makes the path absolute, checks that the file can be read, and fills in the default
 * primary name. It then either merges the names into the exhibit that already holds the file or
 * adds a new exhibit, but only after checking that no other exhibit owns any of the names. Notices
 * accumulate, while the first error stops the whole run.
 */
#include "workspace/ExhibitArguments.h"

#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "formats/TextConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using exhibit_text::Trim;

namespace {

// An empty path is refused before stat is called.
bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits at every '|' and keeps empty pieces: "A||B" gives "A", "", "B"; text without a bar, even
// empty text, gives exactly one name.
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
        names.push_back(text.substr(from, bar - from));
        from = bar + 1;
    }
    names.push_back(text.substr(from));
    return names;
}

// A failure of std::filesystem::absolute is swallowed; the given path comes back unchanged when no
// absolute path results.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

// Exhibits are told apart by id rather than address. The first owner in list order is returned.
const CExhibit* OwnerOfName(const CExhibitList& list, const std::string& name, const CExhibit* skip)
{
    for (const CExhibit& exhibit : list.GetExhibits()) {
        if ((!skip || exhibit.GetId() != skip->GetId()) && exhibit.HasName(name)) {
            return &exhibit;
        }
    }
    return nullptr;
}

// False with the reason when one of the names belongs to an exhibit other than `skip`.
bool NamesAreFree(const CExhibitList& list, const std::vector<std::string>& names, const std::string& path,
                  const CExhibit* skip, std::string& error)
{
    for (const std::string& name : names) {
        // The lookup uses the trimmed name, so " Ex1" clashes with an exhibit named "Ex1".
        if (const CExhibit* owner = OwnerOfName(list, Trim(name), skip)) {
            error = "the name '" + Trim(name) + "' of exhibit '" + path + "' is already a name of exhibit '" +
                    owner->GetFullPath() + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// The checks run in order (existence, file type, read permission), so only the first problem is
// reported, with errno's text where the system call failed.
std::string ReadableFileProblem(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a file";
    }
    if (access(path.c_str(), R_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
}

bool ParseExhibitArgument(const std::string& text, SExhibitArgument& argument, std::string& error)
{
    // The output is reset first, so a failed parse leaves no names from an earlier call.
    argument = {};
    std::size_t split = std::string::npos;
    if (!IsRegularFile(text)) {
        // Each "=" is tried from right to left, so the longest existing prefix wins: with a file
        // "a=b", the text "a=b=c" gives path "a=b" and the name "c". At position 0 the loop ends,
        // so equals - 1 is never evaluated.
        for (std::size_t equals = text.rfind('='); equals != std::string::npos && split == std::string::npos;
             equals = equals == 0 ? std::string::npos : text.rfind('=', equals - 1)) {
            if (IsRegularFile(text.substr(0, equals))) {
                split = equals;
            }
        }
        if (split == std::string::npos) {
            // When no prefix is a file, the first "=" splits, so the missing file is reported
            // later by its short path.
            split = text.find('=');
        }
    }
    argument.szPath = text.substr(0, split);
    if (split != std::string::npos) {
        argument.names = SplitNames(AsCp1252(text.substr(split + 1)));
    }
    // "=Ex1" or "  =Ex1" fails here because the path is blank.
    if (Trim(argument.szPath).empty()) {
        error = "no exhibit file in '" + text + "'";
        return false;
    }
    return true;
}

std::string DefaultPrimaryName(const std::string& path)
{
    return AsCp1252(exhibit_text::StemOf(path));
}

bool AddExhibitArguments(CExhibitList& list, const std::vector<SExhibitArgument>& arguments,
                         bool mergeRepeatedFiles, std::vector<std::string>& notices, std::string& error)
{
    for (const SExhibitArgument& argument : arguments) {
        // The same absolute path is used for the readability check, the duplicate lookup and the
        // stored exhibit.
        std::string path = AbsolutePath(argument.szPath);
        std::string problem = ReadableFileProblem(path);
        if (!problem.empty()) {
            error = "cannot read exhibit file '" + path + "': " + problem;
            // Exhibits added for earlier arguments stay in the list when a later argument fails.
            return false;
        }
        std::vector<std::string> names = argument.names;
        if (names.empty()) {
            // A placeholder guarantees that names[0] exists, so it can receive the default primary
            // name.
            names.push_back("");
        }
        if (Trim(names[0]).empty()) {
            names[0] = DefaultPrimaryName(path);
        }
        if (CExhibit* existing = list.FindByFilePath(path)) {
            if (!mergeRepeatedFiles) {
                notices.push_back("The exhibit list already contains the file " + path +
                                  "; it was not added again");
                continue;
            }
            // The existing exhibit is skipped so that its own names do not count as clashes.
            if (!NamesAreFree(list, names, path, existing, error)) {
                return false;
            }
            for (const std::string& name : names) {
                existing->AddName(name);
            }
            continue;
        }
        // All names are checked before the exhibit is added, so a refused argument adds nothing.
        if (!NamesAreFree(list, names, path, nullptr, error)) {
            return false;
        }
        CExhibit* added = list.AddExhibitFile(path, names[0], false);
        for (std::size_t i = 1; i < names.size(); ++i) {
            added->AddName(names[i]);
        }
    }
    return true;
}
