#pragma once

#include <array>
#include <string_view>

namespace IMPORTER {

// Where the lines of the body start: how often each column (1 to 30) holds a line's first letter when that
// letter is lower-case, which column that is most often (the left margin of running text), and how many
// lines start with Q or A.
struct SParagraphColumns {
    static constexpr int kColumns = 30;
    static constexpr int kEnoughSamples = 20;

    int iSamples = 0;
    int iQuestionAnswerLines = 0;
    std::array<int, kColumns + 1> histogram{};  // index 0 unused
    int iLeftMargin = 0;
    bool bQuestionsAndAnswers = false;

    double Share(int count) const { return iSamples > 0 ? count * 100.0 / iSamples : 0.0; }
};

// Adds one sampled line: its first letter, when lower-case, is a sample of its column.
void SampleParagraphLine(SParagraphColumns& columns, std::string_view text);

// Decides the left margin and the question-and-answer flag; false (and neither set) when fewer than 20
// samples were taken.
bool DecideParagraphColumns(SParagraphColumns& columns);

// The column (from 1) of the first character that is not a space; 0 when there is none.
int FirstNonSpaceColumn(std::string_view text);

// Whether a body line starts a new paragraph: at the left margin only a Q or A does (in question-and-answer
// transcripts); elsewhere an upper-case letter or "(" does. Digits and spaces before it are passed over.
bool StartsParagraph(std::string_view text, const SParagraphColumns& columns);

}  // namespace IMPORTER
