#pragma once

class ILogger;
class ITranscriptImporter;

// The testers' PTF dump of the create command (Ctrl held with "TestingOn"): writes the shown transcript as
// PTF to "transcript.ptf" in $TMP (else $TEMP, else /tmp) and tells the user where, or that it failed. A file
// of that name that is already there is never replaced: the dump then takes the first free name
// "transcript-2.ptf", "transcript-3.ptf", and so on.
void DumpTranscriptForTesting(ITranscriptImporter& importer, ILogger* logger);
