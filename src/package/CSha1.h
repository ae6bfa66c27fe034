#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct evp_md_ctx_st;

// SHA-1 over bytes fed in pieces (OpenSSL); Final gives the 20-byte digest, or an empty text on failure.
class CSha1 {
public:
    CSha1();
    ~CSha1();
    CSha1(const CSha1&) = delete;
    CSha1& operator=(const CSha1&) = delete;

    void Update(const void* data, std::size_t length);
    std::string Final();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
    bool m_bOk;
};
