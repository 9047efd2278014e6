#include "commands/job_notices.h"

#include "engine/engine_library.h"
#include "outside_name.h"
#include "texts/texts.h"

#include <ktfengine.h>
#include <levels.h>

#include <QFileInfo>

#include <algorithm>

namespace keytwine {
namespace {

QString TooLong(const RefusedJob& job, qsizetype needed, int limit)
{
    return LoadText(369).arg(job.path).arg(needed).arg(limit);
}

} // namespace

QString RefusalMessage(const RefusedJob& job)
{
    constexpr qsizetype kExtensionBytes = 4;
    const qsizetype length = job.enginePath.size();
    const bool sealed = job.level == KTF_LEVEL_SEALED;
    if (job.kind == JobKind::Decode) {
        if (length > KTF_MAX_PATH_BYTES)
            return TooLong(job, length, KTF_MAX_PATH_BYTES);
        // A sealed job refuses a readable path only when its key cannot be derived.
        return LoadText(sealed ? 416 : 371).arg(job.path);
    }
    const QByteArray extension(sealed ? KTF_SEALED_EXTENSION : ktf::LevelExtension(job.level));
    if (job.enginePath.endsWith(extension))
        return LoadText(370).arg(QString::fromLatin1(extension), job.path);
    if (sealed) {
        // The sealed output takes a random name of its own in the source's folder.
        const qsizetype folder = length - ToEngineText(QFileInfo(job.path).fileName()).size();
        const qsizetype longestName = ktf::sealed::kMaxOutsideNameBytes - (job.selfExtracting ? 0 : kExtensionBytes);
        const qsizetype needed = std::max<qsizetype>(length, folder + longestName);
        if (needed > KTF_MAX_PATH_BYTES)
            return TooLong(job, needed, KTF_MAX_PATH_BYTES);
        return LoadText(416).arg(job.path);
    }
    // The engine's limit is on the output's path: the source's, with the level extension (and ".exe").
    const qsizetype needed = length + kExtensionBytes + (job.selfExtracting ? kExtensionBytes : 0);
    return TooLong(job, needed, job.selfExtracting ? KTF_MAX_EXTRACT_PATH_BYTES : KTF_MAX_PATH_BYTES);
}

QString SourceKeptMessage(const QString& source)
{
    const QFileInfo info(source);
    int cause = 375;
    if (info.isSymLink())
        cause = 373;
    else if (!QFileInfo(info.path()).isWritable())
        cause = 374;
    return LoadText(372).arg(source, LoadText(cause));
}

} // namespace keytwine
