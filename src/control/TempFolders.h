#pragma once

#include <string>

// The folder the run log goes to: $TEMP, else $TMPDIR, else /tmp. An empty variable counts as unset.
std::string TempFolder();

// The folder numbered temporary directories are made in: the first of $TMP, $TEMP, $TMPDIR and /tmp
// that names an existing directory.
std::string TmpFolder();
