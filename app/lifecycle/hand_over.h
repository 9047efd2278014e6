// The message a later launch sends to the running instance: "KTW1", the path's length in UTF-8 bytes as a
// 32-bit big-endian number, then the path (empty: only bring the window forward). The running instance
// answers one byte, kHandOverAccepted, once it has taken the path.
#pragma once

#include <QByteArray>
#include <QString>

namespace keytwine {

constexpr char kHandOverAccepted = 'K';
// A path longer than this is not a path the system can open.
constexpr qsizetype kMaxHandOverPathBytes = 4096;

QByteArray HandOverMessage(const QString& path);

enum class HandOverState { Incomplete, Invalid, Complete };

// Reads what has arrived so far. Complete sets path to an absolute, cleaned path or to an empty one;
// Invalid for anything else (a wrong start, a length over the limit, bytes after the path, text that is
// not UTF-8, a NUL, a relative path).
HandOverState ReadHandOver(const QByteArray& received, QString& path);

} // namespace keytwine
