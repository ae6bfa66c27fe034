#pragma once

#include "package/CCommentsFile.h"
#include "package/CKapArchive.h"

#include <string>
#include <vector>

// What a package says about itself, read without unpacking it: the comments fields, the archive's
// members, and the three fingerprints that must agree (comments, EEX header, stored DOM).
struct SKapInspection {
    std::vector<CommentsElement> comments;
    std::vector<SKapMember> members;
    std::string szCommentsFingerprint;
    std::string szEexFingerprint;  // empty without an EEX member
    std::string szDomFingerprint;  // the fingerprint text of transcript.xml; empty without it
    bool bHasEex = false;
    bool bHasDom = false;

    bool FingerprintsAgree() const;
};

// False with the reason when the package cannot be read as comments followed by an archive.
bool InspectKapFile(const std::string& path, SKapInspection& inspection, std::string& error);
