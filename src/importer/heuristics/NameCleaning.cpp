#include "importer/heuristics/NameCleaning.h"

#include <algorithm>

namespace IMPORTER {

namespace {

constexpr std::size_t kNameLimit = 99;
constexpr std::string_view kLeadingNoise = " 0123456789*(<";

std::string_view SkipLeadingNoise(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kLeadingNoise);
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void CutAt(std::string& text, std::size_t at)
{
    if (at != std::string::npos) {
        text.erase(at);
    }
}

}  // namespace

std::string CloseUpLetterSpacing(std::string_view text)
{
    const auto spaces = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
    if (spaces * 2 < text.size()) {
        return std::string(text);
    }
    std::string closed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            closed.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == ' ') {
            closed.push_back(' ');
            ++i;
        }
    }
    return closed;
}

std::string TitleCaseWords(std::string_view text, std::string_view separators)
{
    std::string result(text);
    bool wordStart = true;
    for (char& c : result) {
        if (!wordStart && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        wordStart = separators.find(c) != std::string_view::npos;
    }
    return result;
}

std::string CleanPersonName(std::string_view text)
{
    std::string name(SkipLeadingNoise(text).substr(0, kNameLimit));
    CutAt(name, name.find(','));
    CutAt(name, name.find(':'));
    CutAt(name, name.find(", the Petitioner"));
    while (!name.empty() && (name.back() == ' ' || name.back() == '-' || name.back() == ')')) {
        name.pop_back();
    }
    return TitleCaseWords(CloseUpLetterSpacing(name), kNameSeparators);
}

std::string CleanNswPersonName(std::string_view text)
{
    std::string name(SkipLeadingNoise(text).substr(0, kNameLimit));
    CutAt(name, name.rfind(','));
    CutAt(name, name.rfind(':'));
    return TitleCaseWords(CloseUpLetterSpacing(name), kNswNameSeparators);
}

int WordCount(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::string closed =
        CloseUpLetterSpacing(first == std::string_view::npos ? "" : text.substr(first));
    int words = 0;
    bool inWord = false;
    for (char c : closed) {
        const bool visible = static_cast<unsigned char>(c) > 32;
        if (visible && !inWord) {
            ++words;
        }
        inWord = visible;
    }
    return words;
}

}  // namespace IMPORTER
