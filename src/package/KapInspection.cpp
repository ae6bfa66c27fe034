/*
 * Inspects a package without unpacking it by gathering three fingerprints that FingerprintsAgree
 * compares. SplitKapFile finds where the comments part ends and the archive begins, and the
 * comments' "FingerPrint" element gives the first fingerprint. The archive is then listed, and the
 * EEX member's header "f" value gives the second. transcript.xml is streamed through SHA-1 and
 * encoded in base 32 to give the third. The index text is held in memory, while the DOM passes
 * only through the hash.
 */
#include "package/KapInspection.h"

#include "package/CExhFile.h"
#include "package/CKapFile.h"
#include "package/CSha1.h"
#include "package/CUtils.h"

namespace {

// Caps on what is read of each member: up to 64 MiB of index text held in memory, and up to 4 GiB
// of DOM that is only hashed.
constexpr std::uint64_t kMaxIndexBytes = std::uint64_t(64) << 20;
constexpr std::uint64_t kMaxDomBytes = std::uint64_t(4) << 30;

bool HasMember(const std::vector<SKapMember>& members, const std::string& name)
{
    for (const SKapMember& member : members)
        if (member.szName == name)
            return true;
    return false;
}

}  // namespace

bool SKapInspection::FingerprintsAgree() const
{
    // All three fingerprints must be present and equal, and an empty DOM fingerprint never agrees,
    // so fields that are all empty cannot pass as a match.
    return bHasEex && bHasDom && !szDomFingerprint.empty() && szCommentsFingerprint == szDomFingerprint &&
           szEexFingerprint == szDomFingerprint;
}

bool InspectKapFile(const std::string& path, SKapInspection& inspection, std::string& error)
{
    // Reset first, so a failed call leaves no values from an earlier package in the caller's
    // structure.
    inspection = SKapInspection();
    SKapSplit split;
    if (!SplitKapFile(path, split))
        return error = "cannot open '" + path + "'", false;
    if (!split.bFoundEnd)
        return error = "'" + path + "' appears to be corrupt (no end of its comments part)", false;
    // An offset at or past the file size means no bytes follow the 0x1A, so no archive can be
    // there.
    if (split.iArchiveOffset >= split.iPackageSize)
        return error = "'" + path + "' appears to be truncated", false;
    inspection.comments = ScanCommentsElements(split.szComments);
    // Later elements overwrite earlier ones, so the last "FingerPrint" element is the one kept.
    for (const CommentsElement& element : inspection.comments)
        if (element.first == "FingerPrint")
            inspection.szCommentsFingerprint = element.second;

    CKapArchive archive(kKapPassword);
    if (!archive.List(path, split.iArchiveOffset, inspection.members))
        return error = "'" + path + "': " + archive.GetErrorText(), false;
    inspection.bHasEex = HasMember(inspection.members, "transcript.eex");
    inspection.bHasDom = HasMember(inspection.members, "transcript.xml");
    if (inspection.bHasEex) {
        std::string eex;
        if (!archive.ReadEntry(path, split.iArchiveOffset, "transcript.eex", kMaxIndexBytes,
                               [&](const char* data, std::size_t length) { eex.append(data, length); }))
            return error = archive.GetErrorText(), false;
        // The member is Base64 text that is decoded and deciphered with the EEX key before
        // parsing; only the header "f" value is kept from it.
        inspection.szEexFingerprint =
            ParseExhibitIndex(CUtils::DecodeString(eex, ENCODING_BASE64, KEY_EEX)).szFingerprint;
    }
    if (inspection.bHasDom) {
        CSha1 sha1;
        if (!archive.ReadEntry(path, split.iArchiveOffset, "transcript.xml", kMaxDomBytes,
                               [&](const char* data, std::size_t length) { sha1.Update(data, length); }))
            return error = archive.GetErrorText(), false;
        inspection.szDomFingerprint = CUtils::EncodeBase32(sha1.Final());
    }
    return true;
}
