#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Turns the characters of a text transcript into transcript lines through a line buffer of a fixed length
// (counted in characters): tabs become spaces to the next stop of 6, other control characters and NUL
// become spaces, CR is dropped, a form feed stays as the last character of its line and ends it, and
// characters beyond a full buffer are dropped (or, when wrapping, the line is split at a space near its end).
class CLineAssembler {
public:
    using EmitFunction = std::function<void(const std::u16string&)>;

    CLineAssembler(int lineBufferLength, bool wrap, EmitFunction emit);

    void EndPhysicalLine();  // a line terminator was read
    void Put(char32_t c);
    void EndOfInput();

private:
    static constexpr std::size_t kWrapLookBack = 12;

    bool IsFull() const { return m_iColumns >= m_iCapacity; }
    void Store(char32_t c);
    void Emit();
    void WrapAtSpace();

    std::size_t m_iCapacity;
    bool m_bWrap;
    EmitFunction m_emit;
    std::u16string m_line;
    std::size_t m_iColumns = 0;       // characters in m_line (a surrogate pair is one)
    bool m_bEndedByFormFeed = false;  // the line just ended at a form feed; its terminator ends nothing
};

// The file name of a Timaro video tag line ("[path.mpg]", ".asf" or ".wav" in any case, text after the "]"
// ignored), or nothing when the line is not one. Throws IMPORTER::CException 36 for a name of 256 or more
// characters.
std::optional<std::string> TimaroVideoFileName(std::string_view line);
