/*
 * Serves one member from CMemberDeflater to libzip as a callback source. Create allocates the
 * state and registers Callback, which hands every command to Answer. From then on libzip owns the
 * state and ends it with ZIP_SOURCE_FREE. Open, Read, Stat and Attributes all fetch the member
 * through Take, and Close gives it back with Release. Errors are recorded in m_error, which libzip
 * collects through ZIP_SOURCE_ERROR.
 */
#include "package/CDeflatedSource.h"

#include "package/CMemberDeflater.h"

#include <algorithm>
#include <cerrno>

zip_source_t* CDeflatedSource::Create(CMemberDeflater& deflater, std::size_t index, zip_error_t* error)
{
    // If libzip cannot create the source, the state is deleted here because nothing else holds it.
    // Otherwise it is deleted only on ZIP_SOURCE_FREE.
    auto* state = new CDeflatedSource(deflater, index);
    zip_source_t* source = zip_source_function_create(&CDeflatedSource::Callback, state, error);
    if (!source)
        delete state;
    return source;
}

CDeflatedSource::CDeflatedSource(CMemberDeflater& deflater, std::size_t index)
    : m_deflater(deflater), m_iIndex(index)
{
    zip_error_init(&m_error);
}

CDeflatedSource::~CDeflatedSource()
{
    zip_error_fini(&m_error);
}

zip_int64_t CDeflatedSource::Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<CDeflatedSource*>(self)->Answer(data, length, command);
}

zip_int64_t CDeflatedSource::Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // Open rewinds the offset so that a reopened source starts at the first byte. A member
            // that recorded an error fails with a read error.
            m_iOffset = 0;
            return Member().szError.empty() ? 0 : Fail(ZIP_ER_READ);
        case ZIP_SOURCE_READ:
            return Read(static_cast<unsigned char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            m_deflater.Release(m_iIndex);
            return 0;
        case ZIP_SOURCE_STAT:
            return Stat(static_cast<zip_stat_t*>(data));
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            return Attributes(static_cast<zip_file_attributes_t*>(data));
        case ZIP_SOURCE_ERROR:
            // Copies the stored error into libzip's buffer of the given length.
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // The object is gone after this line, so no member may be touched.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The bitmap lists exactly the commands handled above. Any other command falls to the
            // default case and gets ZIP_ER_OPNOTSUPP.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return Fail(ZIP_ER_OPNOTSUPP);
    }
}

const SDeflatedMember& CDeflatedSource::Member()
{
    return m_deflater.Take(m_iIndex);
}

zip_int64_t CDeflatedSource::Fail(int code)
{
    // EIO is attached as the system error only for read errors.
    zip_error_set(&m_error, code, code == ZIP_ER_READ ? EIO : 0);
    return -1;
}

zip_int64_t CDeflatedSource::Read(unsigned char* buffer, zip_uint64_t length)
{
    const SDeflatedMember& member = Member();
    if (member.data.size() != member.iCompressedSize)
        return Fail(ZIP_ER_READ);  // read again after it was written and released
    // The count is clipped to what remains. With 10 bytes and the offset at 8, a request for 4096
    // returns 2, and the next read returns 0, which ends the data.
    std::uint64_t count = std::min<std::uint64_t>(length, member.data.size() - m_iOffset);
    std::copy_n(member.data.data() + m_iOffset, count, buffer);
    m_iOffset += count;
    return zip_int64_t(count);
}

zip_int64_t CDeflatedSource::Stat(zip_stat_t* stat)
{
    const SDeflatedMember& member = Member();
    if (!member.szError.empty())
        return Fail(ZIP_ER_READ);
    zip_stat_init(stat);
    stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                  ZIP_STAT_ENCRYPTION_METHOD;
    stat->size = member.iSize;
    stat->comp_size = member.iCompressedSize;
    stat->comp_method = ZIP_CM_DEFLATE;
    stat->crc = member.iCrc;
    stat->mtime = time_t(member.iModified);
    stat->encryption_method = ZIP_EM_NONE;
    // The return value is the size of the filled structure.
    return sizeof(zip_stat_t);
}

// As libzip's own file source describes a file: made on Unix, with its mode.
zip_int64_t CDeflatedSource::Attributes(zip_file_attributes_t* attributes)
{
    zip_file_attributes_init(attributes);
    attributes->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
    attributes->host_system = ZIP_OPSYS_UNIX;
    // The file mode goes in the upper 16 bits, so mode 0100644 becomes 0x81A40000.
    attributes->external_file_attributes = (Member().iMode & 0xffff) << 16;
    return 0;
}
