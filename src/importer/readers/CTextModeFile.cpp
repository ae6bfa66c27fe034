/*
 * Wraps a C file opened in binary mode so that GetChar reads like a Windows text-mode stream;
 * GetLine is built on GetChar. Once the end of the file or the end byte is seen, m_bEnded makes
 * every later GetChar return EOF until the next Open.
 */
#include "importer/readers/CTextModeFile.h"

namespace {
constexpr int kEndOfFileByte = 0x1a;
}

bool CTextModeFile::Open(const std::string& path)
{
    Close();
    // Binary mode, so the CR LF folding below is done here and not by the C library.
    m_pFile = std::fopen(path.c_str(), "rb");
    m_bEnded = false;
    return m_pFile != nullptr;
}

void CTextModeFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

int CTextModeFile::GetChar()
{
    if (!m_pFile || m_bEnded) {
        return EOF;
    }
    int c = getc_unlocked(m_pFile);
    if (c == '\r') {
        int next = getc_unlocked(m_pFile);
        if (next == '\n') {
            return '\n';
        }
        if (next != EOF) {
            // A lone CR is returned as it is, and the byte after it is pushed back for the next
            // call.
            std::ungetc(next, m_pFile);
        }
        return c;
    }
    if (c == EOF || c == kEndOfFileByte) {
        m_bEnded = true;
        return EOF;
    }
    return c;
}

bool CTextModeFile::GetLine(std::string& line, size_t maxChars, char terminator)
{
    line.clear();
    while (line.size() < maxChars) {
        int c = GetChar();
        if (c == EOF) {
            break;
        }
        line += static_cast<char>(c);
        if (c == static_cast<unsigned char>(terminator)) {
            break;
        }
    }
    return !line.empty();
}
