#pragma once

#include <string>
#include <vector>

// A folder the user names for an opened package. It is the user's: before unpacking it is made when
// missing (remembering what was made) and checked to hold none of the package's files (unless the user lets
// them be replaced); after a failure only what the unpacking wrote, and the folders made for it, are
// removed. The folder itself and anything that was in it before are never deleted.
class CUserUnpackFolder {
public:
    CUserUnpackFolder(std::string folder, bool overwrite);

    // False with the reason when the folder cannot be made, is not a folder, the package cannot be read,
    // or a file the package would write is already there and may not be replaced.
    bool Prepare(const std::string& packagePath, std::string& error);
    // Removes the package's files that were not there before, then the folders Prepare made, when empty.
    void RemoveWhatWasWritten() const;

private:
    bool MakeFolder(std::string& error);

    std::string m_szFolder;
    bool m_bOverwrite;
    std::vector<std::string> m_madeFolders;  // innermost last
    std::vector<std::string> m_newFiles;     // the package's files that did not exist before
};
