#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>

class CMemberDeflater;
struct SDeflatedMember;

// A member that CMemberDeflater deflates, handed to libzip as data already compressed, so that libzip only
// encrypts and writes it. The source waits for the member when libzip first asks about it.
class CDeflatedSource {
public:
    // A new libzip source that owns its CDeflatedSource; null (with the error set) when it cannot be made.
    static zip_source_t* Create(CMemberDeflater& deflater, std::size_t index, zip_error_t* error);

private:
    CDeflatedSource(CMemberDeflater& deflater, std::size_t index);
    ~CDeflatedSource();

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command);
    const SDeflatedMember& Member();
    zip_int64_t Fail(int code);
    zip_int64_t Read(unsigned char* buffer, zip_uint64_t length);
    zip_int64_t Stat(zip_stat_t* stat);
    zip_int64_t Attributes(zip_file_attributes_t* attributes);

    CMemberDeflater& m_deflater;
    std::size_t m_iIndex;
    std::uint64_t m_iOffset = 0;
    zip_error_t m_error;
};
