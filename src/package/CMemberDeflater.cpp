/*
 * Deflates archive members ahead of the writer. Worker threads claim files in index order under
 * one mutex, read each file in 256 KiB chunks into a raw deflate stream while summing its CRC-32
 * and size, and store the result as Ready. The writer calls Take for each index in turn, then
 * Release once the member is written, which lowers the byte count that holds workers back. Workers
 * stop claiming while unreleased data reaches kMaxBytesAhead, and Take deflates on the caller's
 * thread any member still Waiting, so progress never depends on a blocked worker.
 */
#include "package/CMemberDeflater.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Each Read fills the whole chunk unless the file ends, which is how DeflateFile recognises its
// last chunk.
constexpr std::size_t kReadBytes = 256 * 1024;

class CFile {
public:
    // O_NOFOLLOW makes the open fail when the path's last component is a symbolic link; a failed
    // open leaves m_fd negative, which IsOpen and the destructor test.
    explicit CFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~CFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Fills the buffer as far as the file allows; the bytes read, or -1.
    ssize_t Read(unsigned char* buffer, std::size_t length)
    {
        std::size_t done = 0;
        // Loops because read may return fewer bytes than asked; EINTR is retried, and 0 means end
        // of file.
        while (done < length) {
            ssize_t got = ::read(m_fd, buffer + done, length - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            done += std::size_t(got);
        }
        return ssize_t(done);
    }
    bool Stat(struct stat& info) const { return ::fstat(m_fd, &info) == 0; }

private:
    int m_fd;
};

class CRawDeflate {
public:
    CRawDeflate()
    {
        // Window bits of -15 ask zlib for a raw deflate stream with no zlib header or trailer; a
        // failed init makes every Add return false.
        m_bReady =
            deflateInit2(&m_stream, CMemberDeflater::kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~CRawDeflate()
    {
        if (m_bReady)
            deflateEnd(&m_stream);
    }
    CRawDeflate(const CRawDeflate&) = delete;
    CRawDeflate& operator=(const CRawDeflate&) = delete;

    // Deflates the input onto the end of `out`; with `finish`, ends the stream.
    bool Add(const unsigned char* input, std::size_t length, bool finish, std::vector<unsigned char>& out)
    {
        if (!m_bReady)
            return false;
        m_stream.next_in = const_cast<unsigned char*>(input);
        m_stream.avail_in = static_cast<uInt>(length);
        int result;
        do {
            std::size_t used = out.size();
            // Each pass grows the output by at least deflateBound for the input left, so one pass
            // usually suffices; the unused room is cut off after deflate.
            std::size_t room = std::max<std::size_t>(deflateBound(&m_stream, m_stream.avail_in), 4096);
            out.resize(used + room);
            m_stream.next_out = out.data() + used;
            m_stream.avail_out = static_cast<uInt>(room);
            result = deflate(&m_stream, finish ? Z_FINISH : Z_NO_FLUSH);
            out.resize(used + room - m_stream.avail_out);
        } while (result == Z_OK && (m_stream.avail_in > 0 || (finish && m_stream.avail_out == 0)));
        // Without finish, Z_BUF_ERROR only means deflate could make no progress, as on an empty
        // input, so it counts as success.
        return finish ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
    }

private:
    z_stream m_stream{};
    bool m_bReady = false;
};

bool SampleShrinks(const std::string& path)
{
    CFile file(path);
    std::vector<unsigned char> sample(CMemberDeflater::kSampleBytes);
    ssize_t got = file.IsOpen() ? file.Read(sample.data(), sample.size()) : -1;
    if (got < 0)
        return true;
    std::vector<unsigned char> deflated;
    CRawDeflate deflater;
    // Worked: a full 32768-byte sample must deflate below 32768 - 327 = 32441 bytes, so a saving
    // under about 1% stores the file; an empty file (got 0) can never pass and is stored.
    return deflater.Add(sample.data(), std::size_t(got), true, deflated) &&
           deflated.size() < std::size_t(got) - std::size_t(got) / 100;
}

SDeflatedMember DeflateFile(const std::string& path, const std::atomic<bool>& stopping)
{
    SDeflatedMember member;
    CFile file(path);
    struct stat info {};
    if (!file.IsOpen() || !file.Stat(info)) {
        member.szError = std::strerror(errno);
        return member;
    }
    member.iModified = info.st_mtime;
    member.iMode = info.st_mode;
    CRawDeflate deflater;
    std::vector<unsigned char> chunk(kReadBytes);
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        ssize_t got = file.Read(chunk.data(), chunk.size());
        // Cancellation is checked once per chunk, so a stop takes effect within 256 KiB of
        // reading.
        if (got < 0 || stopping) {
            member.szError = got < 0 ? std::strerror(errno) : "Cancelled";
            return member;
        }
        crc = crc32_z(crc, chunk.data(), std::size_t(got));
        member.iSize += std::uint64_t(got);
        // A short read marks the end; a file of exactly 512 KiB gives two full chunks and then a
        // 0-byte read that finishes the stream.
        bool last = std::size_t(got) < chunk.size();
        if (!deflater.Add(chunk.data(), std::size_t(got), last, member.data)) {
            member.szError = "deflate failed";
            return member;
        }
        if (last)
            break;
    }
    member.iCrc = static_cast<std::uint32_t>(crc);
    member.iCompressedSize = member.data.size();
    member.data.shrink_to_fit();
    return member;
}

}  // namespace

unsigned CMemberDeflater::DefaultThreadCount()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 and
    // caps large machines at 8.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

std::vector<bool> CMemberDeflater::SamplesShrink(const std::vector<std::string>& paths, unsigned threads)
{
    // char rather than bool because threads write neighbouring elements, and vector<bool> packs
    // them into shared words, which would be a data race.
    std::vector<char> shrinks(paths.size());
    std::atomic<std::size_t> next = 0;
    auto decide = [&] {
        // The atomic counter hands each index to exactly one thread.
        for (std::size_t i; (i = next++) < paths.size();) shrinks[i] = SampleShrinks(paths[i]);
    };
    std::vector<std::thread> helpers;
    // The calling thread also works, so `threads` counts it; no helper starts beyond the number of
    // paths, and with 0 or 1 threads the caller decides everything.
    for (unsigned t = 1; t < threads && t < paths.size(); ++t) helpers.emplace_back(decide);
    decide();
    for (std::thread& helper : helpers) helper.join();
    return {shrinks.begin(), shrinks.end()};
}

CMemberDeflater::CMemberDeflater(std::vector<std::string> paths, unsigned threads)
    : m_paths(std::move(paths)), m_members(m_paths.size()), m_states(m_paths.size(), EState::Waiting)
{
    // With 0 threads no worker starts and Take deflates every member itself.
    for (unsigned t = 0; t < threads && t < m_paths.size(); ++t)
        m_workers.emplace_back(&CMemberDeflater::Work, this);
}

CMemberDeflater::~CMemberDeflater()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so a worker between testing its wait predicate and sleeping cannot
        // miss the notify; DeflateFile also reads it between chunks, so running members end early.
        m_bStopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

bool CMemberDeflater::ClaimNext(std::size_t& index)
{
    while (m_iNextToClaim < m_states.size() && m_states[m_iNextToClaim] != EState::Waiting) ++m_iNextToClaim;
    if (m_iNextToClaim == m_states.size())
        return false;
    index = m_iNextToClaim++;
    m_states[index] = EState::Running;
    return true;
}

void CMemberDeflater::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            // Waits while unreleased data reaches the cap, unless every member is claimed, in
            // which case it wakes only to find nothing and exit. The cap is checked before a
            // claim, so one large member can carry the total past it.
            return m_bStopping || m_iBytesAhead < kMaxBytesAhead || m_iNextToClaim == m_states.size();
        });
        std::size_t index;
        if (m_bStopping || !ClaimNext(index))
            return;
        // Deflating runs without the lock so other workers and Take can proceed meanwhile.
        lock.unlock();
        Deflate(index);
        lock.lock();
    }
}

void CMemberDeflater::Deflate(std::size_t index)
{
    SDeflatedMember member = DeflateFile(m_paths[index], m_bStopping);
    {
        std::lock_guard lock(m_mutex);
        // Counted also when Take deflated the member itself; only Release subtracts it again.
        m_iBytesAhead += member.data.size();
        m_members[index] = std::move(member);
        m_states[index] = EState::Ready;
    }
    m_changed.notify_all();
}

const SDeflatedMember& CMemberDeflater::Take(std::size_t index)
{
    std::unique_lock lock(m_mutex);
    // A member no worker has claimed is deflated here rather than waited for, since all workers
    // may be blocked on the byte cap that only the caller's Release can lower.
    if (m_states[index] == EState::Waiting) {
        m_states[index] = EState::Running;
        lock.unlock();
        Deflate(index);
        lock.lock();
    }
    m_changed.wait(lock, [&] { return m_states[index] == EState::Ready; });
    // m_members is never resized, so the reference stays valid while other members are stored.
    return m_members[index];
}

void CMemberDeflater::Release(std::size_t index)
{
    {
        std::lock_guard lock(m_mutex);
        m_iBytesAhead -= m_members[index].data.size();
        // Swapping with an empty vector frees the capacity, which clear would keep.
        std::vector<unsigned char>().swap(m_members[index].data);
    }
    // Lets workers held back by the byte cap resume.
    m_changed.notify_all();
}
