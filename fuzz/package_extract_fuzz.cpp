// Package split and extraction over arbitrary bytes: the comments part, the archive after it, and
// every entry, which must land inside the target folder or be refused.
#include "FuzzWorkFolder.h"
#include "package/CCommentsFile.h"
#include "package/CKapArchive.h"
#include "package/KapSplit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// libzip 1.7 loses a few hundred bytes when it cannot open a damaged entry for reading: its own leak, not
// ours. Slow unwinding lets the suppression see the libzip function through the library's missing frame
// pointers.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:zip_fopen_index_encrypted\n";
}
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path package = WriteFuzzInput("package_extract_fuzz", "input.kap", data, size);
    if (package.empty())
        return 0;
    const fs::path work = package.parent_path();
    const fs::path target = work / "out";
    SKapSplit split;
    if (SplitKapFile(package, split) && split.bFoundEnd) {
        ScanCommentsElements(split.szComments);
        FileCountFromComments(split.szComments);
        fs::create_directories(target);
        CKapArchive archive(kKapPassword);
        archive.SetMaxTotalBytes(std::uint64_t(1) << 24);
        archive.Extract(package, split.iArchiveOffset, target);
        for (const auto& entry : fs::recursive_directory_iterator(work))
            if (entry.path().parent_path() != target && entry.path() != package && entry.path() != target)
                std::abort();
        fs::remove_all(target);
    }
    return 0;
}
