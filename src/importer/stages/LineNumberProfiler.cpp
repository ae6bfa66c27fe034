/*
 * Profiles which character classes each column holds across a sample of lines from the middle of
 * the transcript. From the resulting profile string it picks the timestamp, line-number and
 * question-number columns and stores them in SImportState for later stages. The sample is taken
 * once and may be scored twice: when ATF timestamps with confidence levels are found, the profile
 * is reset from the column after the confidence field and rescored. The Record functions then run
 * in a fixed order on one profile string. The timestamp and line-number searches take it by
 * mutable reference, so each later search sees what the earlier ones did to it.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/SImportState.h"
#include "importer/heuristics/ColumnProfile.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;

namespace {

// At most this many lines are sampled.
constexpr int kSampleSize = 500;
// Below this many lines the profile is logged as unreliable, but it is still made and used.
constexpr int kFewLines = 50;

// The lines from the centre of the transcript that the profile is made from.
std::vector<std::string> SampleTexts(const CTranscriptDom& dom, CImportLog& log)
{
    std::vector<xercesc::DOMElement*> lines = CollectElements(dom.Root(), EDomFilter::Lines);
    const auto count = static_cast<int>(lines.size());
    if (count < kFewLines) {
        log.Paragraph("lineNumberProfiler() finds that there are too few lines to get a meaningful result");
    }
    // The sample is centred: 1300 lines give first = 400 and end = 900, while 500 lines or fewer
    // are taken whole.
    const int first = count <= kSampleSize ? 0 : (count - kSampleSize) / 2;
    const int end = count <= kSampleSize ? count : first + kSampleSize;
    return LineTexts(dom, {lines.begin() + first, lines.begin() + end});
}

// Adds every sample line to the profile, scoring columns from startColumn on, then logs the
// non-blank count.
void ScoreSample(SColumnProfile& profile, const std::vector<std::string>& sample, int startColumn,
                 CImportLog& log)
{
    for (const std::string& text : sample) {
        ScoreProfileLine(profile, text, startColumn);
    }
    log.ParagraphF("%d (%d%% approx) lines out of the first %d are not blank", profile.iNonBlankLines,
                   (profile.iNonBlankLines + 1) * 100 / kSampleSize, kSampleSize);
}

void LogProfile(const SColumnProfile& profile, const std::string& profileString, CImportLog& log)
{
    std::string table =
        "<br><table border=1><tr><th>Column</th><th>Number of times column contained a digit</th><th>Number of times column contained a separator</th><th>Number of times column contained an A, P, or M character</th></tr>";
    const int lines = profile.iNonBlankLines;
    for (int column = 0; column < profile.Columns(); ++column) {
        const double digits = ProfilePercent(profile.digit[column], lines);
        const double separators = ProfilePercent(profile.separator[column], lines);
        // Only columns with digits or separators in more than 2% of non-blank lines are tabled.
        if (digits > 2 || separators > 2) {
            table += FormatText(
                "<tr><td align=right>%d</td><td align=right>%d (%.1f%%)</td><td align=right>%d (%.1f%%)</td><td align=right>%d (%.1f%%)</td></tr>\n",
                column, profile.digit[column], digits, profile.separator[column], separators,
                profile.meridian[column], ProfilePercent(profile.meridian[column], lines));
        }
    }
    log.Paragraph(table + "</table>\n");
    log.ParagraphF(
        "Digit profile for first %d columns of %d lines from the centre of the transcript: <pre>%s</pre>\n",
        profile.Columns(), kSampleSize, profileString.c_str());
}

void RecordTimestamps(STimestampPattern& pattern, std::string& profileString, SImportState& state,
                      CImportLog& log)
{
    // Claims the timestamp columns in the profile string before line numbers are searched. The
    // page-field column is recorded even when no timestamp is found.
    ClaimTimestampColumns(profileString, pattern);
    state.iPageFieldColumn = pattern.iPageFieldColumn;
    if (pattern.iColumn < 0) {
        log.Paragraph("I believe this transcript has no timestamps");
        return;
    }
    state.iTimestampColumn = pattern.iColumn;
    state.iTimestampWidth = pattern.iWidth;
    // Confidence fields are recorded only with ATF timestamps.
    if (pattern.bAtf) {
        state.iConfidenceColumn = pattern.iConfidenceColumn;
        state.iConfidenceWidth = kAtfConfidenceWidth;
    }
    log.ParagraphF("Found timestamps at column %d (leftmost column is column 0)", pattern.iColumn);
}

void RecordLineNumbers(std::string& profileString, SImportState& state, CImportLog& log)
{
    // Searches the string as left after the timestamp columns were claimed.
    const SLineNumberPattern numbers = ClaimLineNumberColumn(profileString);
    if (numbers.iColumn < 0) {
        log.Paragraph("I believe this transcript has no line numbers");
        return;
    }
    state.bHasLineNumbers = true;
    state.iLineNumberColumn = numbers.iColumn;
    // The fixed kLineNumberWidth, the same width LineNumberProcessor blanks.
    state.iLineNumberWidth = kLineNumberWidth;
    state.bSeparatorMode = numbers.bSeparators;
    log.ParagraphF("Found line numbers at column %d (leftmost column is column 0)", numbers.iColumn);
}

void RecordQuestionNumbers(const std::string& profileString, SImportState& state, CImportLog& log)
{
    // Negative means none; the value is stored either way.
    state.iQuestionNumberColumn = FindQuestionNumberColumn(profileString);
    if (state.iQuestionNumberColumn < 0) {
        log.Paragraph("I believe this transcript has no question numbers");
    } else {
        log.ParagraphF("Found question numbers at column %d (leftmost column is column 0)",
                       state.iQuestionNumberColumn);
    }
}

}  // namespace

// [8] Builds a character-class profile of the columns of 500 lines from the centre of the transcript and
// recognises the timestamp, line-number and question-number columns in it.
void ProfileLineNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    // Sources whose numbers take lines of their own have no number columns to profile, and the
    // state keeps its defaults.
    if (state.Source().bNumbersOwnLines) {
        return;
    }
    const std::vector<std::string> sample = SampleTexts(dom, log);
    // The profile spans as many columns as the configured line buffer.
    SColumnProfile profile(state.options.LineBufferLength());
    ScoreSample(profile, sample, 0, log);
    std::string profileString = ProfileString(profile);
    LogProfile(profile, profileString, log);

    STimestampPattern timestamps =
        FindTimestampPattern(profileString, state.Source().eDialect == ETextDialect::FastTalk);
    if (timestamps.bAtf) {
        log.Paragraph("We've got ATF timestamps and confidence levels");
        log.Paragraph("Recomputing number of blank lines and digit profile");
        // Six is the confidence field's width, the same width LineNumberProcessor blanks;
        // rescoring starts right after it.
        const int restart = timestamps.iConfidenceColumn + 6;
        ResetProfileFrom(profile, restart);
        ScoreSample(profile, sample, restart, log);
        profileString = ProfileString(profile);
        LogProfile(profile, profileString, log);
    } else if (timestamps.bPageAndLine) {
        log.Paragraph("It looks like page and line numbers (some weird transcripts do this)");
    }
    // Order matters: RecordTimestamps and RecordLineNumbers change profileString, and question
    // numbers are found in what is left.
    RecordTimestamps(timestamps, profileString, state, log);
    RecordLineNumbers(profileString, state, log);
    RecordQuestionNumbers(profileString, state, log);
}
