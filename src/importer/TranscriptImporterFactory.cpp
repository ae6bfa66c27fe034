/*
 * Hands callers a new CImporter that they own, seen only through its interface.
 */
#include "importer/TranscriptImporterFactory.h"

#include "importer/CImporter.h"

std::unique_ptr<ITranscriptImporter> MakeTranscriptImporter()
{
    return std::make_unique<CImporter>();
}
