/*
 * Names the elements and attributes of the transcript DOM as UTF-16 constants for the Xerces calls
 * that build, search and read it. Names are compared by content, as FirstChildElement does with
 * XMLString::equals, so a literal of the same text, such as the u"Line" in CTranscriptDom.h,
 * matches these constants.
 */
#pragma once

#include <xercesc/util/XercesDefs.hpp>

// Element and attribute names of the transcript DOM. XMLCh is char16_t, so these are plain u"" literals.
namespace DOMNAME {

// Elements
inline constexpr const XMLCh* Transcript = u"Transcript";
// Each constant points at a static literal, so a pointer to it stays valid for the whole run and
// may be kept.
inline constexpr const XMLCh* TranscriptInformation = u"TranscriptInformation";
inline constexpr const XMLCh* Videos = u"Videos";
// The stored name is lower case. XML names are case sensitive, so an element spelled "Video" would
// not match.
inline constexpr const XMLCh* Video = u"video";
inline constexpr const XMLCh* Exhibits = u"Exhibits";
inline constexpr const XMLCh* Exhibit = u"Exhibit";
inline constexpr const XMLCh* Name = u"Name";
inline constexpr const XMLCh* CaseInfo = u"CaseInfo";
inline constexpr const XMLCh* Comment = u"Comment";
inline constexpr const XMLCh* BR = u"BR";
inline constexpr const XMLCh* Issues = u"Issues";
inline constexpr const XMLCh* Issue = u"Issue";
inline constexpr const XMLCh* Annotations = u"Annotations";
inline constexpr const XMLCh* Anno = u"Anno";
inline constexpr const XMLCh* Quickmark = u"Quickmark";
inline constexpr const XMLCh* TranscriptBody = u"TranscriptBody";
inline constexpr const XMLCh* FrontMatter = u"FrontMatter";
inline constexpr const XMLCh* Proceedings = u"Proceedings";
inline constexpr const XMLCh* Speech = u"Speech";
inline constexpr const XMLCh* Para = u"Para";
// The constant's name and the element's name differ: the DOM holds pbreak.
inline constexpr const XMLCh* PageBreak = u"pbreak";
inline constexpr const XMLCh* Header = u"header";
inline constexpr const XMLCh* Footer = u"footer";
inline constexpr const XMLCh* Line = u"Line";
inline constexpr const XMLCh* Witness = u"Witness";
inline constexpr const XMLCh* Examiner = u"Examiner";
inline constexpr const XMLCh* ExhibitRef = u"ExhibitRef";

// Attributes
inline constexpr const XMLCh* ID = u"ID";
inline constexpr const XMLCh* Date = u"Date";
inline constexpr const XMLCh* Filename = u"Filename";
inline constexpr const XMLCh* TotalPages = u"TotalPages";
inline constexpr const XMLCh* Depolines = u"Depolines";
inline constexpr const XMLCh* RestartID = u"RestartID";
inline constexpr const XMLCh* LinesPerPage = u"LinesPerPage";
inline constexpr const XMLCh* NumberOfLines = u"NumberOfLines";
inline constexpr const XMLCh* ShowBlankLines = u"ShowBlankLines";
inline constexpr const XMLCh* HasLineNumbers = u"HasLineNumbers";
inline constexpr const XMLCh* GUID = u"GUID";
inline constexpr const XMLCh* Fingerprint = u"Fingerprint";
inline constexpr const XMLCh* Path = u"Path";
// This name starts with a lower-case letter, as do endMs, startLineNum, endLineNum, ms and
// fakeTime.
inline constexpr const XMLCh* StartMs = u"startMs";
inline constexpr const XMLCh* EndMs = u"endMs";
inline constexpr const XMLCh* StartLineNum = u"startLineNum";
inline constexpr const XMLCh* EndLineNum = u"endLineNum";
inline constexpr const XMLCh* RefID = u"RefID";
inline constexpr const XMLCh* Text = u"Text";
inline constexpr const XMLCh* Active = u"Active";
inline constexpr const XMLCh* Position = u"Position";
// Same text as the Issues element; the separate constant is used where the name is an attribute.
inline constexpr const XMLCh* IssuesAttr = u"Issues";
inline constexpr const XMLCh* Attachment = u"Attachment";
// Same text as the video element; the separate constant is used where the name is an attribute.
inline constexpr const XMLCh* VideoAttr = u"video";
inline constexpr const XMLCh* User = u"User";
// The stored names start with an i, as do iStartCol, iEndLineId and iEndCol.
inline constexpr const XMLCh* StartLineId = u"iStartLineId";
inline constexpr const XMLCh* StartCol = u"iStartCol";
inline constexpr const XMLCh* EndLineId = u"iEndLineId";
inline constexpr const XMLCh* EndCol = u"iEndCol";
inline constexpr const XMLCh* Number = u"Number";
inline constexpr const XMLCh* PID = u"PID";
inline constexpr const XMLCh* AbsNum = u"AbsNum";
inline constexpr const XMLCh* Empty = u"Empty";
inline constexpr const XMLCh* TimeStamp = u"TimeStamp";
inline constexpr const XMLCh* Ms = u"ms";
inline constexpr const XMLCh* FakeTime = u"fakeTime";
inline constexpr const XMLCh* Conf = u"Conf";
inline constexpr const XMLCh* Filler = u"Filler";
inline constexpr const XMLCh* Status = u"Status";
inline constexpr const XMLCh* Desc = u"Desc";

}  // namespace DOMNAME
