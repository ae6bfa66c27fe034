/*
 * Learns from sampled body lines where running text starts and whether the transcript is
 * question-and-answer, then uses that to spot paragraph starts. SampleParagraphLine fills the
 * counts, DecideParagraphColumns sets iLeftMargin and bQuestionsAndAnswers from them, and
 * StartsParagraph reads both, so the sampling and the decision must come before any paragraph
 * test.
 */
#include "importer/heuristics/ParagraphColumns.h"

namespace IMPORTER {

namespace {

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

}  // namespace

void SampleParagraphLine(SParagraphColumns& columns, std::string_view text)
{
    // Only a line's first letter matters; digits, spaces and punctuation before it are passed
    // over, and a line without letters adds nothing.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLower(c)) {
            ++columns.iSamples;
            const auto column = static_cast<int>(i) + 1;
            // A letter past column 30 still counts as a sample, so it lowers every column's share.
            if (column <= SParagraphColumns::kColumns) {
                ++columns.histogram[static_cast<std::size_t>(column)];
            }
            return;
        }
        if (IsUpper(c)) {
            if (c == 'Q' || c == 'A') {
                // Q and A lines do not add samples, so their share of iSamples can pass 100.
                ++columns.iQuestionAnswerLines;
            }
            return;
        }
    }
}

bool DecideParagraphColumns(SParagraphColumns& columns)
{
    if (columns.iSamples < SParagraphColumns::kEnoughSamples) {
        return false;
    }
    int best = 1;
    // Strict > keeps the leftmost column on a tie; an empty histogram leaves column 1.
    for (int column = 2; column <= SParagraphColumns::kColumns; ++column) {
        if (columns.histogram[static_cast<std::size_t>(column)] >
            columns.histogram[static_cast<std::size_t>(best)]) {
            best = column;
        }
    }
    columns.iLeftMargin = best;
    // With 400 samples, 21 Q or A lines give 5.25 percent, enough for the flag.
    columns.bQuestionsAndAnswers = columns.Share(columns.iQuestionAnswerLines) > 5;
    return true;
}

int FirstNonSpaceColumn(std::string_view text)
{
    const std::size_t at = text.find_first_not_of(' ');
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool StartsParagraph(std::string_view text, const SParagraphColumns& columns)
{
    const std::size_t at = text.find_first_not_of(" 0123456789");
    if (at == std::string_view::npos) {
        return false;
    }
    const char c = text[at];
    // Columns count from 1: in "12  Q. Did you" the Q at index 4 sits in column 5.
    if (static_cast<int>(at) + 1 == columns.iLeftMargin) {
        return columns.bQuestionsAndAnswers && (c == 'Q' || c == 'A');
    }
    return IsUpper(c) || c == '(';
}

}  // namespace IMPORTER
