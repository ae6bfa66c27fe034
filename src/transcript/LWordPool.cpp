/*
 * Carves index objects and texts out of large blocks by bumping an offset in the newest block. A
 * new block is opened when a request does not fit, and Release frees all blocks together.
 */
#include "transcript/LWordPool.h"

#include <algorithm>
#include <cstring>

void* LWordPool::Allocate(std::size_t bytes, std::size_t alignment)
{
    // Rounds the offset up to the alignment: with 13 bytes used and alignment 8, the next object
    // starts at 16.
    std::size_t start = (m_iUsed + alignment - 1) / alignment * alignment;
    if (m_blocks.empty() || start + bytes > m_iCapacity) {
        std::size_t size = std::max(kBlockSize, bytes + alignment);
        m_blocks.push_back(std::make_unique<std::byte[]>(size));
        m_iCapacity = size;
        m_iAllocated += size;
        start = 0;
    }
    m_iUsed = start + bytes;
    return m_blocks.back().get() + start;
}

const char* LWordPool::CopyText(const char* text, std::size_t length)
{
    char* copy = static_cast<char*>(Allocate(length + 1, 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void LWordPool::Release()
{
    m_blocks.clear();
    m_iUsed = m_iCapacity = m_iAllocated = 0;
}
