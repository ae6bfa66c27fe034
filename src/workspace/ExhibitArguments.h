#pragma once

#include <string>
#include <vector>

class CExhibitList;

// One exhibit as the command line names it: PATH[=PRIMARY[|ALTERNATE...]].
struct SExhibitArgument {
    std::string szPath;
    std::vector<std::string> names;  // empty, or an empty first name: the default primary name
};

// Splits one argument. A path that itself holds "=" is recognised when the file exists: the whole text
// first, then the longest text before an "=". The names are turned from the command line's UTF-8 into the
// program's Windows-1252 text, which the transcript and the exhibit records hold. False with the reason
// when there is no path.
bool ParseExhibitArgument(const std::string& text, SExhibitArgument& argument, std::string& error);

// Why a file cannot be read (missing, not a regular file, no permission), or empty when it can.
std::string ReadableFileProblem(const std::string& path);

// The default primary name of an exhibit file: its name without folder and extension, as 8-bit text.
std::string DefaultPrimaryName(const std::string& path);

// Adds exhibits the way the exhibit window does: the file must exist; the primary name defaults to the
// file's name without extension; a name that another exhibit already has is an error naming both exhibits.
// A file that is already an exhibit either lends its names to that exhibit as alternate names (when
// mergeRepeatedFiles) or is left out with a notice. Returns false with the reason at the first error;
// notices go to `notices`.
bool AddExhibitArguments(CExhibitList& list, const std::vector<SExhibitArgument>& arguments,
                         bool mergeRepeatedFiles, std::vector<std::string>& notices, std::string& error);
