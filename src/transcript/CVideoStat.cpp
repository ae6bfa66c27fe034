/*
 * Gives each CVideoStat a sequence index from one shared counter that cycles from 0 to 7. It also
 * derives the object's three fixed-size path fields from one path, cutting each to fit and
 * zero-filling the rest.
 */
#include "transcript/CVideoStat.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

namespace {

std::atomic<int> g_nextSequence{0};

int TakeSequenceIndex()
{
    // The compare-exchange loop takes the value and stores its successor modulo 8 in one atomic
    // step, retrying when another thread changed it first; after 7 comes 0.
    int current = g_nextSequence.load();
    while (!g_nextSequence.compare_exchange_weak(current, (current + 1) % CVideoStat::kSequenceCycle)) {
    }
    return current;
}

template <std::size_t N>
void CopyCut(char (&target)[N], std::string_view value)
{
    // Leaves room for the terminating zero, so a 300-byte path in the 261-byte m_szFullPath keeps
    // 260 bytes.
    std::size_t length = std::min(value.size(), N - 1);
    std::memcpy(target, value.data(), length);
    // Zero-fills everything after the copy, so the field always ends in zero and holds no stale
    // bytes.
    std::memset(target + length, 0, N - length);
}

}  // namespace

std::string_view VideoFileName(std::string_view path)
{
    std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        return path.substr(separator + 1);
    }
    // Checked only when no separator exists, so "C:tape1.mpg" gives "tape1.mpg".
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        return path.substr(2);
    }
    return path;
}

std::string_view VideoPathWithoutDrive(std::string_view path)
{
    // Only a drive letter followed by a separator is removed; "C:tape.mpg" stays whole here,
    // unlike in VideoFileName.
    bool hasDrive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                    (path[2] == '\\' || path[2] == '/');
    return hasDrive ? path.substr(3) : path;
}

CVideoStat::CVideoStat() : m_iSequence(TakeSequenceIndex()) {}

void CVideoStat::SetPath(std::string_view path)
{
    CopyCut(m_szFullPath, path);
    CopyCut(m_szFileName, VideoFileName(path));
    CopyCut(m_szPathNoDrive, VideoPathWithoutDrive(path));
}
