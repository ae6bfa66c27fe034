/*
 * Wraps an OpenSSL EVP SHA-1 context; any failed call clears m_bOk, after which Update does
 * nothing and Final returns an empty string.
 */
#include "package/CSha1.h"

#include <openssl/evp.h>

CSha1::CSha1() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
{
    m_bOk = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha1(), nullptr) == 1;
}

CSha1::~CSha1() = default;

void CSha1::Update(const void* data, std::size_t length)
{
    if (m_bOk && length > 0)
        m_bOk = EVP_DigestUpdate(m_context.get(), data, length) == 1;
}

std::string CSha1::Final()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_bOk || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        return std::string();
    // Final works once; a second call returns an empty string.
    m_bOk = false;
    return std::string(reinterpret_cast<const char*>(digest), length);
}
