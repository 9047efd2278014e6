/*
 * Chooses the engine job route for encryption by level extension, and for decoding by sealed
 * content first, then by file name. It also tests a file for sealed content without keys.
 */
#include "commands/job_route.h"

#include "engine/engine_library.h"
#include "files/file_ops.h"
#include "levels/level_table.h"
#include "mainwindow/selection.h"
#include "sealed_place.h"

namespace keytwine {

JobRoute EncryptRoute(const QString& levelExt)
{
    return IsSealedExtension(levelExt) ? JobRoute::Sealed : JobRoute::Scrambled;
}

JobRoute DecodeRoute(const QString& fileName, bool sealedContent)
{
    if (sealedContent)
        return JobRoute::Sealed;
    // A self-extracting name whose level is the sealed one still takes the sealed route.
    if (const QString level = SelfExtractingLevel(fileName); !level.isEmpty())
        return IsSealedExtension(level) ? JobRoute::Sealed : JobRoute::SelfExtracting;
    // Takes the last four characters; for example, "a.KT4" gives ".KT4".
    return IsSealedExtension(fileName.right(4)) ? JobRoute::Sealed : JobRoute::Scrambled;
}

bool HoldsSealedFile(const QString& path)
{
    ktf::sealed::SealedDescription description;
    // A file that cannot be described, or that is described as NotSealed, counts as not holding a
    // sealed file.
    return ktf::sealed::DescribeSealedFile(ktf::PlatformFileOps(), ToEngineText(path).constData(), description) &&
           description.kind != ktf::sealed::SealedKind::NotSealed;
}

} // namespace keytwine
