#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Pooled storage for the word index: objects and texts are carved from large blocks and released all at once,
// so that an index of a long transcript costs a few hundred allocations instead of one per word occurrence.
class LWordPool {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    void* Allocate(std::size_t bytes, std::size_t alignment);
    const char* CopyText(const char* text, std::size_t length);  // stored with a terminating zero
    void Release();
    std::size_t AllocatedBytes() const { return m_iAllocated; }

    template <typename T>
    T* Make()
    {
        return new (Allocate(sizeof(T), alignof(T))) T();
    }

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_iUsed = 0;      // bytes used in the last block
    std::size_t m_iCapacity = 0;  // size of the last block
    std::size_t m_iAllocated = 0;
};
