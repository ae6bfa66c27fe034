#pragma once

#include <string>

// Outputs that a user names (package, DOM, log, PTF and the other files a command writes).

// Whether two paths name the same file: the same file on disk when both exist, else the same absolute path.
bool IsSameFile(const std::string& a, const std::string& b);

// Whether the path exists and is not a regular file (a device such as /dev/full, a FIFO, a link such as
// /dev/stdout): such an output is written in place and never replaced.
bool IsInPlaceOutput(const std::string& path);

// Puts the finished file `produced` (which this program wrote in its own working folder) at `target`. An
// in-place output receives its bytes directly (the program's own standard output or error through the
// descriptor it already writes, so that the bytes follow what was written before); any other target gets
// them under a temporary name beside it, synced and renamed into place only when complete, so that a failure
// leaves nothing behind and the file that was there before stays whole. False with the reason (the system's
// error text) when any step fails; the caller names the file.
bool PlaceOutputFile(const std::string& produced, const std::string& target, std::string& error);

// Moves the file `source` to `target` as a regular file of its own: renamed when both lie on one file
// system, else copied beside the target, synced and renamed into place. What is at `target` (a file, or a
// link, which is never followed) is replaced only when `replace` is set; otherwise an existing target is a
// failure (EEXIST). False with the system's reason; nothing is left at `target` then.
bool MoveFileInto(const std::string& source, const std::string& target, bool replace, std::string& error);
