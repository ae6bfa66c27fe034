#pragma once

#include <cstdio>

class CImporter;

// What the importer's heuristics found in the transcript just imported: the printed page numbers, where
// the line numbers and timestamps stand, the page furniture, the witnesses and examinations, and the
// exhibits the text mentions with the pages they are mentioned on.
void PrintImportReport(CImporter& importer, std::FILE* out);
