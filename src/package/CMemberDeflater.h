#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One file deflated (raw deflate, level 6) with what an archive entry needs to know about it.
struct SDeflatedMember {
    std::string szError;              // why the file could not be read; empty when it was deflated
    std::vector<unsigned char> data;  // the deflate stream; emptied once the writer has taken it
    std::uint64_t iSize = 0;          // bytes before deflation
    std::uint64_t iCompressedSize = 0;
    std::uint32_t iCrc = 0;
    std::int64_t iModified = 0;  // seconds since the epoch
    std::uint32_t iMode = 0;     // st_mode
};

// Deflates archive members on worker threads, ahead of the archive writer, which takes them in order and
// encrypts and writes them meanwhile: compression, the slow part of writing a package, then uses every
// core. Finished members wait in memory only while they hold less than kMaxBytesAhead; the writer deflates
// a member itself when no worker has begun it, so it never waits on a worker that waits on it.
class CMemberDeflater {
public:
    static constexpr int kLevel = 6;  // Info-ZIP's default
    static constexpr std::size_t kSampleBytes = 32 * 1024;
    static constexpr std::size_t kMaxBytesAhead = std::size_t(64) << 20;

    // Threads to use by default: one per core.
    static unsigned DefaultThreadCount();

    // Whether deflating the first kSampleBytes of each file shrinks them, which decides whether the file
    // is deflated or stored (deflate makes compressed or encrypted data a little larger, and slowly).
    // Decided on `threads` threads; a file that cannot be read counts as shrinking, so that the writer
    // that reads it reports the failure.
    static std::vector<bool> SamplesShrink(const std::vector<std::string>& paths, unsigned threads);

    // Starts deflating the files on `threads` worker threads, in order.
    CMemberDeflater(std::vector<std::string> paths, unsigned threads);
    ~CMemberDeflater();  // stops the workers
    CMemberDeflater(const CMemberDeflater&) = delete;
    CMemberDeflater& operator=(const CMemberDeflater&) = delete;

    // The member with that index, once deflated; valid until the deflater is destroyed (its data until
    // Release).
    const SDeflatedMember& Take(std::size_t index);
    // Frees the member's deflated data.
    void Release(std::size_t index);

private:
    enum class EState { Waiting, Running, Ready };

    void Work();
    bool ClaimNext(std::size_t& index);  // with the mutex held
    void Deflate(std::size_t index);

    std::vector<std::string> m_paths;
    std::vector<SDeflatedMember> m_members;
    std::vector<EState> m_states;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_iNextToClaim = 0;
    std::size_t m_iBytesAhead = 0;  // deflated data that no writer has released yet
    std::atomic<bool> m_bStopping = false;
    std::vector<std::thread> m_workers;
};
