/*
 * Builds the alternate written forms of an exhibit name. Forms tries three patterns in turn: an
 * abbreviated party label, then a party word followed by "exhibit", then a bare exhibit label. The
 * first pattern that matches with a known party yields the forms. StandardAliases then drops each
 * form that equals the name ignoring case.
 */
#include "exhibits/StandardAliases.h"

#include <strings.h>

#include <algorithm>
#include <regex>

namespace {

struct SParty {
    std::vector<std::string> abbreviations;
    std::string szWritten;  // the label written out
};

const std::vector<SParty>& Parties()
{
    // Built once on first call and shared by every lookup; each written label starts with the word
    // that PartyOfWord compares against.
    static const std::vector<SParty> parties = {
        {{"PX", "PTX"}, "Plaintiff's Exhibit"},
        {{"DX", "DTX"}, "Defendant's Exhibit"},
        {{"JX"}, "Joint Exhibit"},
    };
    return parties;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

const SParty* PartyOfAbbreviation(const std::string& abbreviation)
{
    for (const SParty& party : Parties())
        for (const std::string& known : party.abbreviations)
            if (SameIgnoringCase(known, abbreviation))
                return &party;
    return nullptr;
}

const SParty* PartyOfWord(const std::string& word)
{
    for (const SParty& party : Parties()) {
        // The first word of the written label, cut at its apostrophe: "Plaintiff's" gives
        // "Plaintiff", so "Plaintiffs'" with its apostrophe removed matches as the bare word plus
        // "s".
        const std::string first = party.szWritten.substr(0, party.szWritten.find(' '));
        // "Plaintiff's", "Plaintiffs'" and "Plaintiffs" all name the party
        std::string bare = first.substr(0, first.find('\''));
        std::string given = word;
        given.erase(std::remove(given.begin(), given.end(), '\''), given.end());
        if (SameIgnoringCase(given, bare) || SameIgnoringCase(given, bare + "s"))
            return &party;
    }
    return nullptr;
}

std::vector<std::string> PartyForms(const SParty& party, const std::string& id)
{
    std::vector<std::string> forms;
    // Three spellings per abbreviation and then the written label, so PX and PTX with id 12 give
    // seven forms.
    for (const std::string& abbreviation : party.abbreviations) {
        forms.push_back(abbreviation + " " + id);
        forms.push_back(abbreviation + "-" + id);
        forms.push_back(abbreviation + id);
    }
    forms.push_back(party.szWritten + " " + id);
    return forms;
}

std::vector<std::string> ExhibitForms(const std::string& id)
{
    return {"Exhibit " + id, "Exhibit No. " + id, "Exhibit Number " + id, "Ex. " + id};
}

std::vector<std::string> Forms(const std::string& name)
{
    static const std::regex abbreviated(R"(^\s*([A-Za-z]{2,3})[ -]?([0-9][A-Za-z0-9.-]*)\s*$)");
    static const std::regex written(R"(^\s*(\S+)\s+exhibit\s+([A-Za-z0-9][A-Za-z0-9.-]*)\s*$)",
                                    std::regex::icase);
    static const std::regex exhibit(
        R"(^\s*(exhibit|exh\.|ex\.)\s+(no\.\s+|number\s+)?([A-Za-z0-9][A-Za-z0-9.-]*)\s*$)",
        std::regex::icase);
    std::smatch match;
    // An abbreviation that names no party falls through to the later patterns rather than ending
    // the search.
    if (std::regex_match(name, match, abbreviated))
        if (const SParty* party = PartyOfAbbreviation(match[1]))
            return PartyForms(*party, match[2]);
    if (std::regex_match(name, match, written))
        if (const SParty* party = PartyOfWord(match[1]))
            return PartyForms(*party, match[2]);
    if (std::regex_match(name, match, exhibit))
        return ExhibitForms(match[3]);
    return {};
}

}  // namespace

std::vector<std::string> StandardAliases(const std::string& name)
{
    std::vector<std::string> aliases;
    // The name itself is dropped in any case spelling, so "px 12" yields six of the seven PX
    // forms.
    for (const std::string& form : Forms(name))
        if (!SameIgnoringCase(form, name))
            aliases.push_back(form);
    return aliases;
}
