#pragma once

#include <cstdint>
#include <exception>

namespace IMPORTER {

// Thrown by the importer's stages to abandon an import; Import always catches it and turns it into the
// result code and the text "Exception: <message>".
class CException : public std::exception {
public:
    CException(std::int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));

    std::int32_t Code() const { return m_iCode; }
    const char* Message() const { return m_szMessage; }
    const char* what() const noexcept override { return m_szMessage; }

private:
    std::int32_t m_iCode;
    char m_szMessage[1024];
};

}  // namespace IMPORTER
