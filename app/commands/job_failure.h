// The message for a job that the engine ended with a failure: which file, and why.
#pragma once

#include <QString>

namespace keytwine {

struct JobFiles {
    QString source; // the path handed to the engine
    QString output; // where the output was to be written
    QString stub;   // the self-extracting stub the engine looks for
};

// True for the engine results that mean the job failed (source unreadable, output not writable, stub
// missing; for a sealed file also not sealed, wrong keys, damaged, restored name taken); 1 (done) and -1
// (refused) are not failures.
bool IsJobFailure(int result);

// The text naming the file concerned and the cause, in the current language; empty for other results. An
// output that cannot be written because a folder (or another item that is not a file) holds its name is
// said to be so.
QString JobFailureMessage(int result, const JobFiles& files);

} // namespace keytwine
