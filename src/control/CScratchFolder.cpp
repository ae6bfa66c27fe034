/*
 * Creates a unique folder with mkdtemp and deletes it with its contents on destruction; an empty
 * path means creation failed.
 */
#include "control/CScratchFolder.h"

#include "control/TempFolders.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

CScratchFolder::CScratchFolder(const std::string& prefix, char separator)
{
    std::string pattern = TmpFolder() + "/" + prefix + separator + "XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable zero-terminated copy
    // of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) {
        m_szPath = name.data();
    }
}

CScratchFolder::~CScratchFolder()
{
    if (!m_szPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_szPath, ignored);  // removes links themselves, never what they name
    }
}
