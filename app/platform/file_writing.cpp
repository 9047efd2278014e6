/*
 * Formats a failure as "path: cause" for callers that may pass no error string, and returns false
 * so that a failing step can return it directly.
 */
#include "platform/file_writing.h"

namespace keytwine {

bool FileFailure(QString* error, const QString& path, const QString& cause)
{
    if (error != nullptr)
        *error = QStringLiteral("%1: %2").arg(path, cause);
    return false;
}

} // namespace keytwine
