/*
 * Checks a transcript's page sequence and words the problems as user-facing warnings.
 * ImportedPages reads each page's number text and line count from an importer. CPageSequenceCheck
 * walks the pages once, keeping separate "last number seen" tracks for arabic and roman numbering
 * so that roman front matter does not disturb the arabic run, and comparing each page's line count
 * with the usual length. CCases gathers the cases of each kind and keeps the first three in words.
 * AddCutLines appends a warning built from the importer's cut-line counts, and PageWarningKindName
 * gives each kind a short name.
 */
#include "workspace/PageWarnings.h"

#include "control/ITranscriptImporter.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace {

constexpr std::size_t kCasesShown = 3;
constexpr int kFewestUsualLines = 10;  // below this a page length says little

enum class ENumbering { Arabic, Roman };

struct SPageNumber {
    ENumbering eNumbering;
    long long iValue;
};

std::optional<long long> ArabicValue(const std::string& text)
{
    // At most 12 digits keeps std::stoll far below the long long range, so it cannot throw.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// Greedy, with subtractive pairs: 1994 gives "m" + "cm" + "xc" + "iv" = "mcmxciv".
std::string RomanText(long long value)
{
    static const std::pair<int, const char*> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string text;
    for (const auto& [digitValue, digits] : kDigits)
        for (; value >= digitValue; value -= digitValue) text += digits;
    return text;
}

int RomanDigitValue(char letter)
{
    switch (letter) {
        case 'i':
            return 1;
        case 'v':
            return 5;
        case 'x':
            return 10;
        case 'l':
            return 50;
        case 'c':
            return 100;
        case 'd':
            return 500;
        case 'm':
            return 1000;
    }
    // Zero for any other letter; RomanValue filters the letters before calling this.
    return 0;
}

// A roman numeral written the usual way, in either case ("iv", "XII").
std::optional<long long> RomanValue(const std::string& text)
{
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || lower.size() > 15 || lower.find_first_not_of("ivxlcdm") != std::string::npos)
        return std::nullopt;
    long long value = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        int digit = RomanDigitValue(lower[i]);
        int next = i + 1 < lower.size() ? RomanDigitValue(lower[i + 1]) : 0;
        // A digit smaller than the next one subtracts: "xiv" is 10 - 1 + 5 = 14.
        value += digit < next ? -digit : digit;
    }
    // The round trip refuses unusual forms: "iiii" sums to 4 but 4 is written "iv", and "ic" sums
    // to 99 but 99 is written "xcix".
    if (value <= 0 || RomanText(value) != lower)
        return std::nullopt;
    return value;
}

std::optional<SPageNumber> ParsePageNumber(const std::string& text)
{
    // Digits are tried first; any text left over must be a well-formed roman numeral, or it is no
    // page number.
    if (std::optional<long long> arabic = ArabicValue(text))
        return SPageNumber{ENumbering::Arabic, *arabic};
    if (std::optional<long long> roman = RomanValue(text))
        return SPageNumber{ENumbering::Roman, *roman};
    return std::nullopt;
}

}  // namespace

std::string Ordinal(std::size_t number)
{
    const char* suffix = "th";
    // Remainders 11 to 13 keep "th": 11 gives 11th and 112 gives 112th, while 22 gives 22nd.
    if (number % 100 < 11 || number % 100 > 13) {
        if (number % 10 == 1)
            suffix = "st";
        else if (number % 10 == 2)
            suffix = "nd";
        else if (number % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(number) + suffix;
}

namespace {

// The cases of one kind of warning: the first few in words, and how many more there are.
class CCases {
public:
    void Add(const std::string& text)
    {
        // Every case is counted, but only the first three are kept in words.
        if (m_shown.size() < kCasesShown)
            m_shown.push_back(text);
        ++m_iCount;
    }
    bool Empty() const { return m_iCount == 0; }
    std::string Joined() const
    {
        std::string text;
        for (std::size_t i = 0; i < m_shown.size(); ++i) {
            // "and" goes before the last shown case only when no more follow: three cases give "a,
            // b and c", while five give "a, b, c and 2 more".
            bool last = i + 1 == m_shown.size() && m_iCount == m_shown.size();
            text += (i == 0 ? "" : last ? " and " : ", ") + m_shown[i];
        }
        if (m_iCount > m_shown.size())
            text += " and " + std::to_string(m_iCount - m_shown.size()) + " more";
        return text;
    }

private:
    std::vector<std::string> m_shown;
    std::size_t m_iCount = 0;
};

// The length most pages have (the last page left out), or 0 when there are too few pages to say.
int UsualLength(const std::vector<SPageFacts>& pages)
{
    // With fewer than four pages there is no usual length, which turns the length checks off.
    if (pages.size() < 4)
        return 0;
    std::map<int, int> counts;
    // The last page is left out of the count.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) ++counts[pages[i].iLines];
    // On a tie, max_element keeps the first maximum, so the shortest of the tied lengths wins,
    // because the map is ordered by length.
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    // A most common length under 10 lines also yields 0.
    return most->first >= kFewestUsualLines ? most->first : 0;
}

class CPageSequenceCheck {
public:
    explicit CPageSequenceCheck(const std::vector<SPageFacts>& pages)
        : m_pages(pages), m_iUsualLength(UsualLength(pages))
    {
    }

    std::vector<SPageWarning> Run()
    {
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            CheckNumber(i);
            CheckLength(i);
        }
        std::vector<SPageWarning> warnings;
        // The order of these calls fixes the order of the warnings.
        Emit(warnings, EPageWarning::Jump, "page numbers jump: ", m_jumps);
        Emit(warnings, EPageWarning::Backwards, "page numbers go backwards: ", m_backwards);
        Emit(warnings, EPageWarning::Repeat, "page numbers repeat: ", m_repeats);
        Emit(warnings, EPageWarning::Missing, "pages without a page number: the ", m_missing);
        const std::string usual = "the usual " + std::to_string(m_iUsualLength) + " lines: ";
        Emit(warnings, EPageWarning::Short, "pages much shorter than " + usual, m_short);
        Emit(warnings, EPageWarning::Long, "pages much longer than " + usual, m_long);
        return warnings;
    }

private:
    void CheckNumber(std::size_t index)
    {
        const std::string& text = m_pages[index].szNumber;
        const std::string where = " at the " + Ordinal(index + 1) + " page";
        // A page without a number is counted as missing and leaves both numbering tracks
        // unchanged.
        if (text.empty()) {
            m_missing.Add(Ordinal(index + 1));
            return;
        }
        std::optional<SPageNumber> number = ParsePageNumber(text);
        // Text that is neither arabic nor roman, such as "A-1", is skipped without a warning and
        // without updating a track.
        if (!number)
            return;
        // Arabic and roman pages are compared only with the last page of the same numbering.
        std::optional<SPageNumber>& last =
            number->eNumbering == ENumbering::Arabic ? m_lastArabic : m_lastRoman;
        std::size_t& lastIndex = number->eNumbering == ENumbering::Arabic ? m_iLastArabic : m_iLastRoman;
        if (last) {
            // Pages without a number between the two take the numbers in between.
            const long long expected = last->iValue + static_cast<long long>(index - lastIndex);
            const std::string previous = m_pages[lastIndex].szNumber;
            if (number->iValue == last->iValue)
                m_repeats.Add(text + where);
            else if (number->iValue < last->iValue)
                m_backwards.Add("from " + previous + " to " + text + where);
            else if (number->iValue > expected)
                m_jumps.Add("from " + previous + " to " + text + where);
        }
        last = number;
        lastIndex = index;
    }

    void CheckLength(std::size_t index)
    {
        const int lines = m_pages[index].iLines;
        // No usual length means no length warnings at all.
        if (m_iUsualLength == 0)
            return;
        const std::string page = PageName(index) + " (" + std::to_string(lines) + " lines)";
        // Short means under half the usual length, and the last page is exempt; long means over
        // one and a half times. With a usual 25 lines, 12 lines is short and 38 lines is long.
        if (lines * 2 < m_iUsualLength && index + 1 < m_pages.size())
            m_short.Add(page);
        else if (lines * 2 > m_iUsualLength * 3)
            m_long.Add(page);
    }

    std::string PageName(std::size_t index) const
    {
        const std::string& number = m_pages[index].szNumber;
        return number.empty() ? "the " + Ordinal(index + 1) + " page" : "page " + number;
    }

    static void Emit(std::vector<SPageWarning>& warnings, EPageWarning kind, const std::string& lead,
                     const CCases& cases)
    {
        // Kinds without cases produce no warning.
        if (!cases.Empty())
            warnings.push_back({kind, lead + cases.Joined()});
    }

    // A reference: the pages must outlive the check, which holds in CheckPageSequence because Run
    // finishes before it returns.
    const std::vector<SPageFacts>& m_pages;
    const int m_iUsualLength;
    std::optional<SPageNumber> m_lastArabic, m_lastRoman;
    std::size_t m_iLastArabic = 0, m_iLastRoman = 0;
    CCases m_jumps, m_backwards, m_repeats, m_missing, m_short, m_long;
};

// Source lines cut at the maximum line length lose their ends; wrapped lines lose nothing.
void AddCutLines(ITranscriptImporter& importer, std::vector<SPageWarning>& warnings)
{
    const int cut = importer.GetFormFeedCount();
    // Nothing is reported when GetFormFeedCount or GetFormFeedLineCount is zero.
    if (cut == 0 || importer.GetFormFeedLineCount() == 0)
        return;
    std::string lines;
    // Source line numbers are collected from k = 1 until GetFormFeedLine gives a value that is not
    // positive.
    for (int k = 1; importer.GetFormFeedLine(k) > 0; ++k)
        lines += (lines.empty() ? "" : ", ") + std::to_string(importer.GetFormFeedLine(k));
    // A count above 7 adds an ellipsis to the list.
    if (cut > 7)
        lines += ", ...";
    // One cut line is worded "1 line"; any other count is plural.
    warnings.push_back({EPageWarning::CutLines, std::to_string(cut) + (cut == 1 ? " line" : " lines") +
                                                    " longer than " +
                                                    std::to_string(importer.GetLineBufferLength() - 1) +
                                                    " characters cut (source lines " + lines + ")"});
}

}  // namespace

std::vector<SPageWarning> CheckPageSequence(const std::vector<SPageFacts>& pages)
{
    return CPageSequenceCheck(pages).Run();
}

std::vector<SPageFacts> ImportedPages(ITranscriptImporter& importer)
{
    std::vector<SPageFacts> pages;
    const int count = importer.GetPageCount();
    for (int page = 0; page < count; ++page) {
        // The number starts empty, so a page for which the importer writes no number is reported
        // as missing.
        char number[64] = "";
        int lines = 0;
        // The first page whose information cannot be read ends the list, and the pages after it
        // are not checked.
        if (importer.GetPageInfo(page, &lines, number, sizeof number) != 0)
            break;
        pages.push_back({number, lines});
    }
    return pages;
}

std::vector<SPageWarning> CheckImportedPages(ITranscriptImporter& importer)
{
    std::vector<SPageWarning> warnings = CheckPageSequence(ImportedPages(importer));
    // The cut-line warning always comes after the sequence warnings.
    AddCutLines(importer, warnings);
    return warnings;
}

const char* PageWarningKindName(EPageWarning kind)
{
    switch (kind) {
        case EPageWarning::Jump:
            return "jump";
        case EPageWarning::Backwards:
            return "backwards";
        case EPageWarning::Repeat:
            return "repeat";
        case EPageWarning::Missing:
            return "missing";
        case EPageWarning::Short:
            return "short";
        case EPageWarning::Long:
            return "long";
        case EPageWarning::CutLines:
            return "cut-lines";
    }
    // A value outside the listed kinds gets an empty name.
    return "";
}
