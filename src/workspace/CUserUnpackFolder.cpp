/*
 * Manages a folder the user chose for an opened package. Prepare inspects the package, makes any
 * missing folders and refuses when a file the package writes is already there. MoveIn then moves
 * the unpacked files in. RemoveWhatWasWritten undoes only what those two steps recorded in
 * m_madeFolders and m_newFiles, so the same object must be used for all three calls.
 */
#include "workspace/CUserUnpackFolder.h"

#include "control/OutputFile.h"
#include "package/KapInspection.h"
#include "package/PackageNames.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

CUserUnpackFolder::CUserUnpackFolder(std::string folder, bool overwrite)
    : m_szFolder(std::move(folder)), m_bOverwrite(overwrite)
{
}

bool CUserUnpackFolder::MakeFolder(std::string& error)
{
    std::error_code failure;
    fs::path folder = fs::absolute(m_szFolder, failure).lexically_normal();
    std::vector<std::string> missing;
    // Walks up from the folder to the first existing path, collecting the missing ones outermost
    // first; symlink_status counts a dangling link as existing, and the root check ends the walk.
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, failure));
         at = at.parent_path()) {
        missing.insert(missing.begin(), at.string());
        if (at == at.parent_path())
            break;
    }
    for (const std::string& made : missing) {
        // Folders are made outermost first, so each one's parent already exists; the first failure
        // stops with its reason.
        if (!fs::create_directory(made, failure) && failure) {
            error = "cannot create the folder '" + made + "': " + failure.message();
            return false;
        }
        m_madeFolders.push_back(made);
    }
    if (!fs::is_directory(folder, failure)) {
        error = "'" + m_szFolder + "' is not a folder";
        return false;
    }
    return true;
}

bool CUserUnpackFolder::Prepare(const std::string& packagePath, std::string& error)
{
    SKapInspection inspection;
    // The package is inspected before anything is made, so an unreadable package leaves the disk
    // unchanged.
    if (!InspectKapFile(packagePath, inspection, error))
        return false;
    if (!MakeFolder(error))
        return false;
    // "comments.txt" is always checked along with each member's reduced name; the set drops
    // duplicates, and empty names are skipped.
    std::set<std::string> names = {"comments.txt"};
    for (const SKapMember& member : inspection.members) {
        std::string name = ReducePackageName(member.szName);
        if (!name.empty())
            names.insert(name);
    }
    for (const std::string& name : names) {
        std::string path = (fs::path(m_szFolder) / name).string();
        std::error_code failure;
        if (!m_bOverwrite && fs::exists(fs::symlink_status(path, failure))) {
            error = "the folder '" + m_szFolder + "' already holds '" + name +
                    "', which the package would replace";
            // At this point only the folders just made can be removed, because no file has been
            // moved in yet.
            RemoveWhatWasWritten();
            return false;
        }
    }
    return true;
}

bool CUserUnpackFolder::MoveIn(const std::string& unpacked, std::string& error)
{
    std::error_code failure;
    std::vector<fs::path> files;
    // Only regular files are moved; subfolders of the unpacked folder are left behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(unpacked, failure))
        if (entry.is_regular_file(failure))
            files.push_back(entry.path());
    if (failure) {
        error = "cannot list the unpacked files in '" + unpacked + "': " + failure.message();
        return false;
    }
    for (const fs::path& file : files) {
        std::string target = (fs::path(m_szFolder) / file.filename()).string();
        // Whether the target existed is noted before the move, so a replaced file is never removed
        // by a later cleanup.
        bool existed = fs::exists(fs::symlink_status(target, failure));
        std::string reason;
        if (!MoveFileInto(file.string(), target, m_bOverwrite, reason)) {
            error = "cannot move '" + file.filename().string() + "' into the folder '" + m_szFolder +
                    "': " + reason;
            return false;
        }
        if (!existed)
            m_newFiles.push_back(target);
    }
    return true;
}

void CUserUnpackFolder::RemoveWhatWasWritten() const
{
    std::error_code ignored;
    for (const std::string& path : m_newFiles) fs::remove(path, ignored);
    // Reverse order removes inner folders before their parents.
    for (auto made = m_madeFolders.rbegin(); made != m_madeFolders.rend(); ++made)
        fs::remove(*made, ignored);  // only an empty folder goes
}
