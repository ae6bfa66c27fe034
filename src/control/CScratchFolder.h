#pragma once

#include <string>

// A folder of the program's own for working files, made afresh under the temporary folder (mode 0700): no
// file of the user's can lie in it, no link can have been planted in it, and it goes, with everything in it,
// when the object does. Working files that once lay beside the user's input are made here instead.
class CScratchFolder {
public:
    // Makes "<temporary folder>/<prefix><separator>XXXXXX"; IsMade tells whether that worked.
    explicit CScratchFolder(const std::string& prefix, char separator = '.');
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    bool IsMade() const { return !m_szPath.empty(); }
    const std::string& Path() const { return m_szPath; }
    // The path of a file named name in the folder.
    std::string FilePath(const std::string& name) const { return m_szPath + "/" + name; }

private:
    std::string m_szPath;
};
