#pragma once

#include <cstdio>
#include <string>

// A file read the way a Windows text-mode stream reads it: CR LF comes out as one line feed, a lone CR
// stays, and the byte 0x1A ends the file. One thread reads one file, so characters are read without locking.
class CTextModeFile {
public:
    CTextModeFile() = default;
    ~CTextModeFile() { Close(); }
    CTextModeFile(const CTextModeFile&) = delete;
    CTextModeFile& operator=(const CTextModeFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // The next character as an unsigned byte value, or EOF.
    int GetChar();

    // Reads up to and including the terminator, at most maxChars characters (fgets with a buffer of
    // maxChars + 1). False when the end of the file came before any character.
    bool GetLine(std::string& line, size_t maxChars, char terminator = '\n');

private:
    std::FILE* m_pFile = nullptr;
    bool m_bEnded = false;
};
