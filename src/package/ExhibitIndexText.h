#pragma once

#include <string>
#include <vector>

// One exhibit as the index lists it: its file inside the package, its alias and its names in the order met.
struct SExhDocument {
    std::string szPackageName;
    std::string szAlias;
    std::vector<std::string> names;
};

// What reading an index yields: the exhibits, and the header values of an EEX ("f" and "v").
struct SExhIndex {
    std::vector<SExhDocument> documents;
    std::string szFingerprint;
    std::string szVersion;
};

// The entry of one exhibit name: five items, each ended by CR LF.
std::string ComposeExhEntry(const std::string& name, const std::string& packageName,
                            const std::string& alias);

// Scans index text into exhibits. Entries are merged by package file name (ignoring case); package file
// names are reduced to bare names and entries without a usable one are dropped.
SExhIndex ParseExhibitIndex(const std::string& text);
