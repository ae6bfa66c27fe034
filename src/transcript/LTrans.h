#pragma once

#include "transcript/LTransText.h"
#include "transcript/LWordIndex.h"

#include <string>

// One loaded transcript: its text store and the word index built from it. The store lives exactly as long
// as the transcript object.
class LTrans {
public:
    LTrans() = default;
    ~LTrans();
    LTrans(const LTrans&) = delete;
    LTrans& operator=(const LTrans&) = delete;

    LTransText& GetText() { return m_Text; }
    const LTransText& GetText() const { return m_Text; }
    LWordIndex& GetWordIndex() { return m_WordIndex; }
    const LWordIndex& GetWordIndex() const { return m_WordIndex; }

    std::string DumpText() const;  // the listing that Dump writes
    void Dump() const;             // writes the listing to the diagnostic trace when it is on

    int m_Id = 0;
    std::string m_sName;
    int m_Flags = 0;

private:
    LTransText m_Text;
    LWordIndex m_WordIndex;
};
