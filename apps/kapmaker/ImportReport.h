#pragma once

#include <cstdio>

class CWorkspace;
class ITranscriptImporter;

// What the importer's heuristics found in the transcript just imported: the printed page numbers, where
// the line numbers and timestamps stand, the page furniture, the witnesses and examinations, and the
// exhibits the text mentions with the pages they are mentioned on.
void PrintImportReport(ITranscriptImporter& importer, std::FILE* out);

// The transcript's lines as a reader of the import result sees them (in the importer's blank-line mode), so
// that a transcript and the DOM stored from it report the same number.
int CountTranscriptLines(ITranscriptImporter& importer);
// The same count taken from the workspace's text store while the importer reads in the blank-line mode the
// store was filled in (writing a PTF or a video sync file changes it), which spares walking the DOM again.
int CountTranscriptLines(CWorkspace& workspace);
