#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The zip archive inside a package, on libzip: entries stored under bare names, every one encrypted with
// traditional PKWARE encryption, which Info-ZIP and the desktop program read.
// The fixed password of every package archive.
inline constexpr char kKapPassword[] = "tamvoril";

// One entry as the archive declares it.
struct SKapMember {
    std::string szName;  // as stored
    std::uint64_t iSize = 0;
    std::uint64_t iCompressedSize = 0;
};

class CKapArchive {
public:
    // Bounds a package must keep to be listed or extracted: an archive that declares more, or an entry that
    // would unpack larger or from far less than any transcript package member, is refused as unsafe.
    static constexpr std::int64_t kMaxEntries = 100000;
    static constexpr std::uint64_t kMaxTotalBytes = std::uint64_t(16) << 30;
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(4) << 30;
    static constexpr std::uint64_t kMaxCompressionRatio = 100;     // for entries larger than the size below
    static constexpr std::uint64_t kRatioCheckedAbove = 8u << 20;  // smaller entries may compress better

    explicit CKapArchive(std::string password) : m_szPassword(std::move(password)) {}

    void SetMaxTotalBytes(std::uint64_t bytes) { m_iMaxTotalBytes = bytes; }
    // How much room the file system of a folder has left (the default asks the file system).
    void SetFreeSpaceProbe(std::function<std::uint64_t(const std::string&)> probe)
    {
        m_freeSpace = std::move(probe);
    }
    // Called with the fraction done while the archive is written.
    void SetProgressHandler(std::function<void(double)> handler) { m_progress = std::move(handler); }
    // Asked while writing and before each entry is extracted; true stops the work as cancelled.
    void SetCancelHandler(std::function<bool()> handler) { m_cancel = std::move(handler); }
    // Told the bare name of each entry before it is extracted.
    void SetEntryHandler(std::function<void(const std::string&)> handler) { m_entry = std::move(handler); }

    // Archives every regular file lying directly in `directory` (in name order) into `zipPath`.
    bool Create(const std::string& directory, const std::string& zipPath);

    // Extracts the archive that starts `offset` bytes into `path` into `targetDirectory`, each entry under
    // its bare name. Folder entries and links are skipped; names that reduce to nothing are skipped.
    // Returns the number of files written, or -1 (see GetErrorText and WasCancelled).
    int Extract(const std::string& path, std::uint64_t offset, const std::string& targetDirectory);

    // The entries of the archive that starts `offset` bytes into `path`; false when it cannot be read.
    bool List(const std::string& path, std::uint64_t offset, std::vector<SKapMember>& members);
    // Feeds the content of the entry with that stored name to the sink, at most maxBytes of it; false when
    // the entry is missing, larger than maxBytes or damaged.
    bool ReadEntry(const std::string& path, std::uint64_t offset, const std::string& name,
                   std::uint64_t maxBytes, const std::function<void(const char*, std::size_t)>& sink);

    const std::string& GetErrorText() const { return m_szError; }
    // Whether the last failure was the archive's (unreadable, damaged or beyond the bounds) rather than a
    // file that could not be written.
    bool WasRefused() const { return m_bRefused; }
    // Entries left out of the last extraction (folders, links, names without a file name), by raw name.
    const std::vector<std::string>& GetSkippedEntries() const { return m_skipped; }
    bool WasCancelled() const { return m_bCancelled; }

    // Creates a file for writing in a folder the program unpacks into: whatever lies there under that name
    // (a link included, which is never followed) is replaced. The descriptor, or -1 with errno set.
    static int CreateMemberFile(const std::string& path);

private:
    struct zip* Open(const std::string& path, std::uint64_t offset);
    bool CheckBounds(struct zip* archive, std::int64_t count, const std::string& targetDirectory);
    bool ExtractEntry(struct zip* archive, std::uint64_t index, const std::string& rawName,
                      const std::string& target, std::vector<char>& buffer);
    bool AskCancel();
    bool Fail(const std::string& text);
    bool Refuse(const std::string& text);

    std::string m_szPassword;
    std::function<void(double)> m_progress;
    std::function<bool()> m_cancel;
    std::function<void(const std::string&)> m_entry;
    std::uint64_t m_iMaxTotalBytes = kMaxTotalBytes;
    std::function<std::uint64_t(const std::string&)> m_freeSpace;
    std::string m_szError;
    bool m_bRefused = false;
    bool m_bCancelled = false;
    std::vector<std::string> m_skipped;
};
