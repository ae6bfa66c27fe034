#pragma once

class CTranscriptDom;
class CImportLog;
struct SImportState;

// The importer's analysis stages, in pipeline order. Each is a function of the DOM, the import state and
// the log, lives in a file of its own, and keeps whatever it finds for later stages in SImportState.
// A stage abandons the import by throwing IMPORTER::CException; one that fails without throwing sets
// state.iResultCode (state.SetResult) and the pipeline goes on.

void ProfileLineNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log);        // [8]
void ProcessLineNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log);        // [10]
void FindPageBreaks(CTranscriptDom& dom, SImportState& state, CImportLog& log);            // [15]
void ExtractHeadersAndFooters(CTranscriptDom& dom, SImportState& state, CImportLog& log);  // [20]
void NumberPages(CTranscriptDom& dom, SImportState& state, CImportLog& log);               // [25]
// [30]: returns the most likely page length (the pipeline stores it in state.options.iPageLength).
int EstimatePageLength(CTranscriptDom& dom, SImportState& state, CImportLog& log);
void AdjustPageLengths(CTranscriptDom& dom, SImportState& state, CImportLog& log);         // [35]
void FillInPageNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log);         // [40]
void ProcessNswTokens(CTranscriptDom& dom, SImportState& state, CImportLog& log);          // [45]
void FindWitnessesAndExhibits(CTranscriptDom& dom, SImportState& state, CImportLog& log);  // [50]
// [55]: returns the line count (front-matter lines plus the body's Line and pbreak elements).
int GroupParagraphs(CTranscriptDom& dom, SImportState& state, CImportLog& log);
void AdjustLeftMargins(CTranscriptDom& dom, SImportState& state, CImportLog& log);  // [60]
// [65]: returns the number of characters replaced.
int RemoveBadCharacters(CTranscriptDom& dom, SImportState& state, CImportLog& log);
void FixUpReferences(CTranscriptDom& dom, SImportState& state, CImportLog& log);         // [70]
void IdentifyTimaroVideos(CTranscriptDom& dom, SImportState& state, CImportLog& log);    // [75]
void IdentifySanctionVideos(CTranscriptDom& dom, SImportState& state, CImportLog& log);  // [80]
