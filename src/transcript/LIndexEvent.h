#pragma once

class LTrans;

// An event between the word index window and the workspace. Type 2 goes to the word index window and asks
// it to list the words of a transcript (sent after a transcript was loaded or replaced); type 13 comes from
// it when the user picks an occurrence and names a word's place in the text store.
struct LIndexEvent {
    static constexpr int kRebuildList = 2;
    static constexpr int kShowWord = 13;

    int m_iType = 0;
    LTrans* m_pTrans = nullptr;  // kRebuildList: the transcript, not owned
    int m_iLine = 0;             // kShowWord: a line of the text store
    int m_iStartColumn = 0;      // kShowWord: the word's first column
    int m_iEndColumn = 0;        // kShowWord: the column after the word

    static LIndexEvent RebuildList(LTrans* trans) { return {kRebuildList, trans, 0, 0, 0}; }
    static LIndexEvent ShowWord(int line, int startColumn, int endColumn)
    {
        return {kShowWord, nullptr, line, startColumn, endColumn};
    }
};
