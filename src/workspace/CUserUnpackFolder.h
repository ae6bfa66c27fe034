#pragma once

#include <string>
#include <vector>

// A folder the user names for an opened package. It is the user's: before unpacking it is made when
// missing (remembering what was made) and checked to hold none of the package's files (unless the user lets
// them be replaced). The package is unpacked elsewhere and its files are moved in only once all of them
// came out whole, so a damaged or cancelled package changes nothing here. After a later failure only the
// files that were moved in new, and the folders made for them, are removed. The folder itself and anything
// that was in it before are never deleted.
class CUserUnpackFolder {
public:
    CUserUnpackFolder(std::string folder, bool overwrite);

    // False with the reason when the folder cannot be made, is not a folder, the package cannot be read,
    // or a file the package would write is already there and may not be replaced.
    bool Prepare(const std::string& packagePath, std::string& error);
    // Moves every file of the folder `unpacked` in (replacing files of the same name only when allowed).
    // False with the reason; the files moved in so far stay for RemoveWhatWasWritten.
    bool MoveIn(const std::string& unpacked, std::string& error);
    // Removes the files MoveIn added that were not there before, then the folders Prepare made, when empty.
    void RemoveWhatWasWritten() const;
    const std::string& GetFolder() const { return m_szFolder; }

private:
    bool MakeFolder(std::string& error);

    std::string m_szFolder;
    bool m_bOverwrite;
    std::vector<std::string> m_madeFolders;  // innermost last
    std::vector<std::string> m_newFiles;     // the files moved in that did not exist before
};
