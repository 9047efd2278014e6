#include "commands/job_route.h"

#include "levels/level_table.h"
#include "mainwindow/selection.h"
#include "sealed_format.h"

namespace keytwine {

JobRoute EncryptRoute(const QString& levelExt)
{
    return IsSealedExtension(levelExt) ? JobRoute::Sealed : JobRoute::Scrambled;
}

JobRoute DecodeRoute(const QString& fileName, const QByteArray& head)
{
    if (const QString level = SelfExtractingLevel(fileName); !level.isEmpty())
        return IsSealedExtension(level) ? JobRoute::Sealed : JobRoute::SelfExtracting;
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.constData());
    if (IsSealedExtension(fileName.right(4)) || ktf::sealed::HasSealedMagic(bytes, static_cast<size_t>(head.size())))
        return JobRoute::Sealed;
    return JobRoute::Scrambled;
}

} // namespace keytwine
