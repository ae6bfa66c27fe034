#pragma once

#include "control/ITranscriptImporter.h"

#include <memory>

// A new transcript importer with every option at its default. Other folders and the programs get their
// importers here, so that they see only the importer's interface and never its internals or the XML library.
std::unique_ptr<ITranscriptImporter> MakeTranscriptImporter();
