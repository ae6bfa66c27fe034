/*
 * Builds and reads the encrypted zip archive inside a package through libzip. Create lists the
 * regular files of a folder in name order and plans each one: stored, deflated ahead in memory by
 * CMemberDeflater, or deflated by libzip as it writes. It adds every member with traditional
 * PKWARE encryption, and zip_close then writes them while the object's progress and cancel
 * handlers are called. List, ReadEntry and Extract open the archive at a byte offset inside a
 * larger file through Open. Extract checks every declared size in CheckBounds before ExtractEntry
 * writes anything. Fail records the error text; Refuse also marks the archive itself as at fault.
 */
#include "package/CKapArchive.h"

#include "package/CDeflatedSource.h"
#include "package/CMemberDeflater.h"
#include "package/PackageNames.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using ArchivePtr = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// A member deflated ahead of time is held in memory until it is written; larger ones are deflated by
// libzip itself while it writes them.
constexpr std::uint64_t kMaxMemberBytesDeflatedAhead = std::uint64_t(64) << 20;

// Uses symlink_status, so a link is never listed even when it points at a regular file. The names
// are sorted so that the same folder always gives the same member order.
std::vector<std::string> RegularFilesIn(const std::string& directory, std::error_code& error)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
        if (entry.symlink_status().type() == fs::file_type::regular)
            names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Turns the bare error code that zip_open reports into libzip's message; the error struct must be
// finalised after its text is copied.
std::string LibzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Unix external attributes keep the file mode in their upper 16 bits. For example, 0xA1FF0000
// shifted gives 0xA1FF, and masking with S_IFMT leaves 0xA000, which is S_IFLNK. Entries made on
// other systems, or whose attributes cannot be read, never count as links.
bool IsLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// "1.5 GiB", "12.0 MiB", "300 bytes": sizes as a message gives them.
std::string SizeText(std::uint64_t bytes)
{
    const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    // For example, 1536 bytes divides once to 1.5 with unit 0, giving "1.5 KiB". The unit stops at
    // 3, so anything past TiB stays in TiB with a larger number.
    double value = double(bytes);
    int unit = -1;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::uint64_t FreeSpaceOf(const std::string& directory)
{
    struct statvfs info;
    // A folder whose size cannot be asked reports unlimited room, so CheckBounds never refuses on
    // free space alone.
    if (::statvfs(directory.c_str(), &info) != 0)
        return std::numeric_limits<std::uint64_t>::max();  // unknown: the writes themselves will tell
    // Counts only the blocks available to unprivileged users (f_bavail), in fragment-size units.
    return std::uint64_t(info.f_bavail) * info.f_frsize;
}

// Keeps writing after partial writes until every byte is out. Any failed write returns false with
// errno left as write set it.
bool WriteAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0)
            return false;
        data += written;
        length -= std::size_t(written);
    }
    return true;
}

// Uses lstat, so a link reports its own size. A path that cannot be statted counts as 0 bytes,
// which plans it for deflation ahead.
std::uint64_t FileSize(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? std::uint64_t(info.st_size) : 0;
}

// How one member goes into the archive.
struct SMemberPlan {
    // szName is the bare name stored in the archive; szPath is the file it is read from.
    std::string szName;
    std::string szPath;
    zip_int32_t iMethod = ZIP_CM_DEFLATE;
    std::size_t iAhead = SIZE_MAX;  // its index in the deflater, when it is deflated ahead of libzip
};

// Members whose first bytes deflate does not shrink (compressed images and documents) are stored, as
// Info-ZIP does; the others are deflated ahead of libzip, on every core, unless they are too large to hold.
std::vector<SMemberPlan> PlanMembers(const std::string& directory, const std::vector<std::string>& names,
                                     unsigned threads, std::vector<std::string>& deflatedAhead)
{
    std::vector<SMemberPlan> plans;
    // Plans start as deflated by libzip (the iMethod and iAhead defaults) and are narrowed below.
    for (const std::string& name : names) plans.push_back({name, directory + "/" + name});
    std::vector<std::string> paths;
    for (const SMemberPlan& plan : plans) paths.push_back(plan.szPath);
    // One flag per path, in the same order as plans, which lets the loop index both with i.
    std::vector<bool> shrinks = CMemberDeflater::SamplesShrink(paths, threads);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!shrinks[i]) {
            plans[i].iMethod = ZIP_CM_STORE;
        } else if (FileSize(plans[i].szPath) <= kMaxMemberBytesDeflatedAhead) {
            plans[i].iAhead = deflatedAhead.size();
            deflatedAhead.push_back(plans[i].szPath);
        }
    }
    return plans;
}

// Adds the member, encrypted; the reason when it cannot be added.
std::string AddMember(zip_t* archive, const SMemberPlan& plan, CMemberDeflater& deflater,
                      const char* password)
{
    // A member deflated ahead is read back from the deflater by index. Any other member is read by
    // libzip from the whole file (start 0, length -1).
    bool ahead = plan.iAhead != SIZE_MAX;
    zip_source_t* source = ahead ? CDeflatedSource::Create(deflater, plan.iAhead, nullptr)
                                 : zip_source_file(archive, plan.szPath.c_str(), 0, -1);
    if (source == nullptr)
        return "Cannot read '" + plan.szPath + "': " + zip_strerror(archive);
    zip_int64_t index = zip_file_add(archive, plan.szName.c_str(), source, ZIP_FL_ENC_GUESS);
    // The source is freed here only when zip_file_add refuses it; once added, the archive owns it.
    if (index < 0) {
        zip_source_free(source);
        return "Cannot add '" + plan.szName + "': " + zip_strerror(archive);
    }
    // A member deflated ahead tells libzip itself that it is deflated.
    zip_uint32_t level = plan.iMethod == ZIP_CM_DEFLATE ? CMemberDeflater::kLevel : 0;
    if ((!ahead && zip_set_file_compression(archive, zip_uint64_t(index), plan.iMethod, level) != 0) ||
        zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password) != 0)
        return "Cannot compress or encrypt '" + plan.szName + "': " + zip_strerror(archive);
    return {};
}

}  // namespace

// Sticky: once the handler says yes, the handler is not asked again, and true is returned until
// Create or Extract resets the flag.
bool CKapArchive::AskCancel()
{
    if (!m_bCancelled && m_cancel && m_cancel())
        m_bCancelled = true;
    return m_bCancelled;
}

bool CKapArchive::Fail(const std::string& text)
{
    m_szError = text;
    return false;
}

// Marks the failure as the archive's own, which WasRefused reports, and records the text like
// Fail.
bool CKapArchive::Refuse(const std::string& text)
{
    m_bRefused = true;
    return Fail(text);
}

int CKapArchive::CreateMemberFile(const std::string& path)
{
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool CKapArchive::Create(const std::string& directory, const std::string& zipPath)
{
    m_szError.clear();
    m_bCancelled = false;
    std::error_code listError;
    // The iterator reports listing errors through listError rather than throwing on construction.
    std::vector<std::string> names = RegularFilesIn(directory, listError);
    if (listError)
        return Fail("Cannot list directory '" + directory + "': " + listError.message());

    unsigned threads = CMemberDeflater::DefaultThreadCount();
    std::vector<std::string> deflatedAhead;
    std::vector<SMemberPlan> plans = PlanMembers(directory, names, threads, deflatedAhead);
    // Members are deflated ahead from deflatedAhead before zip_close reads them through the
    // sources.
    CMemberDeflater deflater(deflatedAhead, threads);  // outlives the archive, whose sources use it

    int code = 0;
    // ZIP_TRUNCATE empties any existing file. Nothing is written until zip_close, and the
    // zip_discard deleter drops everything unwritten on each early return.
    ArchivePtr archive(zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code), &zip_discard);
    if (!archive)
        return Fail("Cannot create archive '" + zipPath + "': " + LibzipError(code));
    for (const SMemberPlan& plan : plans) {
        std::string problem = AddMember(archive.get(), plan, deflater, m_szPassword.c_str());
        if (!problem.empty())
            return Fail(problem);
    }
    // Both callbacks carry this as their state, so the object must stay alive through zip_close.
    // Progress is reported in steps of about 1%.
    zip_register_progress_callback_with_state(
        archive.get(), 0.01,
        [](zip_t*, double done, void* self) {
            auto* me = static_cast<CKapArchive*>(self);
            if (me->m_progress)
                me->m_progress(done);
        },
        nullptr, this);
    zip_register_cancel_callback_with_state(
        archive.get(),
        [](zip_t*, void* self) { return static_cast<CKapArchive*>(self)->AskCancel() ? 1 : 0; }, nullptr,
        this);
    if (zip_close(archive.get()) != 0) {
        // The reason is read before the partial file is removed. The archive is still open after a
        // failed close, so the deleter discards it.
        std::string reason = zip_strerror(archive.get());
        fs::remove(zipPath, listError);
        return Fail(m_bCancelled ? std::string("Cancelled")
                                 : "Cannot write archive '" + zipPath + "': " + reason);
    }
    // A successful zip_close has already freed the archive, so releasing it keeps the deleter from
    // freeing it twice.
    archive.release();
    return true;
}

zip_t* CKapArchive::Open(const std::string& path, std::uint64_t offset)
{
    zip_error_t error;
    zip_error_init(&error);
    // The source starts at offset and runs to the end of the file (-1), so the archive is found
    // after whatever bytes precede it.
    zip_source_t* source = zip_source_file_create(path.c_str(), offset, -1, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (opened == nullptr) {
        if (source)
            zip_source_free(source);
        Refuse(std::string("its archive cannot be read (") + zip_error_strerror(&error) + ")");
    } else {
        // Every entry read later through this handle is decrypted with the object's password.
        zip_set_default_password(opened, m_szPassword.c_str());
    }
    zip_error_fini(&error);
    return opened;
}

bool CKapArchive::List(const std::string& path, std::uint64_t offset, std::vector<SKapMember>& members)
{
    m_szError.clear();
    m_bRefused = false;
    members.clear();
    // Open has already recorded a refusal when this is null.
    ArchivePtr archive(Open(path, offset), &zip_discard);
    if (!archive)
        return false;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxEntries)
        return Refuse("its archive has " + std::to_string(count) + " entries, more than the " +
                      std::to_string(kMaxEntries) + " a package may hold");
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // ZIP_FL_ENC_RAW returns names as the stored bytes, not converted.
        if (zip_stat_index(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0)
            return Fail("Cannot read entry");
        members.push_back({stat.name ? stat.name : "", stat.size, stat.comp_size});
    }
    return true;
}

bool CKapArchive::ReadEntry(const std::string& path, std::uint64_t offset, const std::string& name,
                            std::uint64_t maxBytes, const std::function<void(const char*, std::size_t)>& sink)
{
    m_szError.clear();
    ArchivePtr archive(Open(path, offset), &zip_discard);
    if (!archive)
        return false;
    zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
        return Fail("The archive has no entry '" + name + "'");
    // The declared size is checked before any byte reaches the sink.
    if (stat.size > maxBytes)
        return Fail("The entry '" + name + "' is too large");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(
        zip_fopen_index(archive.get(), zip_uint64_t(index), 0), &zip_fclose);
    if (!entry)
        return Fail("Cannot open entry '" + name + "': " + zip_strerror(archive.get()));
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    zip_int64_t got;
    while ((got = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) {
        total += std::uint64_t(got);
        // Bytes are counted as they arrive, so an entry that yields more than it declares stops
        // before the extra chunk reaches the sink. Earlier chunks may already have been delivered.
        if (total > stat.size)
            return Fail("The entry '" + name + "' holds more than it declares");
        sink(buffer.data(), std::size_t(got));
    }
    // got < 0 is a read or decryption error; a short total means the entry ended early.
    if (got < 0 || total != stat.size)
        return Fail("Cannot read entry '" + name + "': " + zip_file_strerror(entry.get()));
    return true;
}

// Every entry's declared size against the bounds of a package and the room left in the target folder,
// before anything is written.
bool CKapArchive::CheckBounds(zip_t* archive, std::int64_t count, const std::string& targetDirectory)
{
    if (count < 0 || count > kMaxEntries)
        return Refuse("its archive has " + std::to_string(count) + " entries, more than the " +
                      std::to_string(kMaxEntries) + " a package may hold");
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_COMP_SIZE))
            return Refuse("entry " + std::to_string(i) + " of its archive cannot be read");
        std::string name = stat.name ? stat.name : "";
        if (stat.size > kMaxEntryBytes)
            return Refuse("its entry '" + name + "' would unpack to " + SizeText(stat.size) +
                          ", more than a package member may hold (" + SizeText(kMaxEntryBytes) + ")");
        // Only entries over 8 MiB are checked. For example, 1 GiB declared from 5 MiB compressed
        // gives 1024 MiB / 100 ≈ 10.2 MiB, more than 5 MiB, so the entry is refused.
        if (stat.size > kRatioCheckedAbove && stat.size / kMaxCompressionRatio > stat.comp_size)
            return Refuse("its entry '" + name + "' would unpack " + SizeText(stat.comp_size) + " into " +
                          SizeText(stat.size) + ", far more than any transcript or exhibit compresses");
        // The running total stops the loop as soon as it passes the package limit, without stating
        // the remaining entries.
        total += stat.size;
        if (total > m_iMaxTotalBytes)
            return Refuse("its archive would unpack to more than " + SizeText(m_iMaxTotalBytes) +
                          ", more than a package may hold");
    }
    // A probe set through SetFreeSpaceProbe replaces the file system query.
    std::uint64_t room = m_freeSpace ? m_freeSpace(targetDirectory) : FreeSpaceOf(targetDirectory);
    if (total > room)
        return Refuse("unpacking it needs " + SizeText(total) + " but the folder '" + targetDirectory +
                      "' has only " + SizeText(room) + " free");
    return true;
}

int CKapArchive::Extract(const std::string& path, std::uint64_t offset, const std::string& targetDirectory)
{
    m_szError.clear();
    m_bRefused = false;
    m_bCancelled = false;
    m_skipped.clear();
    ArchivePtr archive(Open(path, offset), &zip_discard);
    if (!archive)
        return -1;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Every entry is checked before the first file is created, so a refused archive leaves the
    // target folder untouched.
    if (!CheckBounds(archive.get(), count, targetDirectory))
        return -1;

    int written = 0;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        std::string rawName = raw ? raw : "";
        std::string name = ReducePackageName(rawName);
        // An entry is skipped when its name reduces to nothing, ends in '/' (a folder), or is a
        // Unix link. Skipped entries are recorded but not counted.
        if (name.empty() || rawName.back() == '/' || IsLinkEntry(archive.get(), zip_uint64_t(i))) {
            m_skipped.push_back(rawName);
            continue;
        }
        // Cancel is asked only before entries that would be written. Files already written stay in
        // the target folder.
        if (AskCancel())
            return Fail("Cancelled"), -1;
        if (m_entry)
            m_entry(name);
        // One 64 KiB buffer is shared by all entries.
        if (!ExtractEntry(archive.get(), zip_uint64_t(i), rawName, targetDirectory + "/" + name, buffer))
            return -1;
        ++written;
    }
    return written;
}

bool CKapArchive::ExtractEntry(zip_t* archive, std::uint64_t index, const std::string& rawName,
                               const std::string& target, std::vector<char>& buffer)
{
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry)
        return Refuse("its entry '" + rawName + "' cannot be opened (" + zip_strerror(archive) + ")");
    int fd = CreateMemberFile(target);
    if (fd < 0)
        return Fail("cannot create '" + target + "': " + std::strerror(errno));
    std::uint64_t total = 0;
    zip_int64_t got;
    bool written = true;
    while ((got = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) {
        total += std::uint64_t(got);
        // More bytes than declared stops the copy with got still positive, which the check below
        // then refuses as damage.
        if (total > stat.size)
            break;
        if (!WriteAll(fd, buffer.data(), std::size_t(got))) {
            written = false;
            break;
        }
    }
    // errno is saved before close can overwrite it, so a failed write reports its own cause.
    int error = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return Fail("cannot write '" + target + "': " + std::strerror(written ? errno : error));
    // Example: an entry declaring 100 bytes that yields 120 breaks with got > 0, and one that
    // yields 80 ends with total 80; both are refused as damaged.
    if (got != 0 || total != stat.size)
        return Refuse("its entry '" + rawName + "' is damaged (" + zip_file_strerror(entry.get()) + ")");
    return true;
}
