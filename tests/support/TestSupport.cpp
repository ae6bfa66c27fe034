/*
 * Provides file helpers for tests. They make a unique temporary directory with mkdtemp and remove
 * it recursively on destruction, read and write whole files in binary mode, and join relative
 * names onto the configured test-data and sample folders.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kaptest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kaptest.XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the directory, so the pattern
    // string itself becomes the path; failure throws.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // The whole stream buffer is copied in one step; binary mode keeps zero bytes and line endings
    // unchanged.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Opening truncates an existing file, so the file holds exactly the given bytes afterwards.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string DataPath(const std::string& relative)
{
    return std::string(KAP_TEST_DATA) + "/" + relative;
}

std::string SamplePath(const std::string& relative)
{
    return std::string(KAP_SAMPLE_DIR) + "/" + relative;
}

}  // namespace kaptest
