#pragma once

#include <filesystem>
#include <string>

namespace kaptest {

// A fresh directory under the system temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string DataPath(const std::string& relative);    // a file under tests/data
std::string SamplePath(const std::string& relative);  // a file under share/Sample

}  // namespace kaptest
