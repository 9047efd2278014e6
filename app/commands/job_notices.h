// Messages for jobs that the engine did not end as asked without failing: refused at the start call, or
// finished with the source kept although erasing was on. Each names the file and says why.
#pragma once

#include "commands/job.h"

#include <QByteArray>
#include <QString>

namespace keytwine {

// A job the engine refused (KTF_JOB_REFUSED) at its start call.
struct RefusedJob {
    JobKind kind;
    QString path;          // as the user reads it
    QByteArray enginePath; // as the engine took it
    bool selfExtracting;   // encryption only: the output is a self-extracting program
    int level;             // the engine's level code (KTF_LEVEL_SEALED for a sealed job)
};

// Why the engine refused it: a path longer than the engine takes (with the limit), an encryption source
// already ending in the level's extension, or a decoding source ending in no level extension; for a sealed
// job, whose key derivation may fail, that the key could not be derived.
QString RefusalMessage(const RefusedJob& job);

// A job that finished but kept its source (KTF_JOB_SOURCE_KEPT): the source and why it is still there.
QString SourceKeptMessage(const QString& source);

} // namespace keytwine
