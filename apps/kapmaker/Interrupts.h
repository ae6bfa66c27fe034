#pragma once

#include <string>

// Ctrl-C and the signals that end the program. While cancellable work runs (between BeginCancellableWork
// and EndCancellableWork) the first Ctrl-C only asks the work to stop, which the progress sink reports
// through TakeCancelRequest. At any other time, and for a second Ctrl-C, SIGTERM or SIGHUP, the program ends
// at once (status 128 plus the signal's number) after removing its working folder, which holds working
// copies of confidential transcripts.
void InstallInterruptHandling(const std::string& workingFolder);
void BeginCancellableWork();
void EndCancellableWork();
// True once for each Ctrl-C taken as a cancel request.
bool TakeCancelRequest();
