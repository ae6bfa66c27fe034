#pragma once

#include <string>
#include <string_view>

class CImportLog;

// A path split the way the importer keeps it: drive (always empty here), directory with its trailing
// separator, file name without extension, and extension with its dot.
struct SPathParts {
    std::string szDrive, szDirectory, szFileName, szExtension;
};

struct STypeAssessment {
    int iType = 1;
    int iEolConvention = 0;
    int iTextEncoding = 0;         // ETextEncoding, for text
    std::string szNotATranscript;  // for type 17: what the file looks like ("it looks like a ZIP archive")
    SPathParts parts;
};

// Decides a transcript's source type from its extension and its first bytes, and samples its end-of-line
// convention and the character set of text. A file that cannot be read is plain text; an empty file and one
// whose bytes show another kind of file (a program, an image, an archive, binary data) is no transcript.
STypeAssessment AssessTranscriptType(const std::string& path, CImportLog& log);

SPathParts SplitInputPath(const std::string& path);

// End-of-line convention from counts of CR LF, lone CR and lone LF endings; fallback when all are 0.
int ChooseEolConvention(int dos, int mac, int unix, int fallback);

// True when the line declares the xmlLegal namespace as its default namespace.
bool DeclaresXmlLegalNamespace(std::string_view line);

// The xmlLegal namespace URI that a file must declare to be taken for xmlLegal.
inline constexpr std::string_view kXmlLegalNamespace = "http://www.xmllegal.org/";
