/*
 * Builds and checks the message one launch sends to another. HandOverMessage writes the magic, the
 * length and the UTF-8 path. ReadHandOver is called again on each growing prefix of the received
 * bytes and tells apart a message still arriving, a malformed one and a whole one.
 */
#include "lifecycle/hand_over.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>

namespace keytwine {
namespace {

const QByteArray kMagic = QByteArrayLiteral("KTW1");
constexpr qsizetype kHeaderBytes = 8;

} // namespace

QByteArray HandOverMessage(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    QByteArray message = kMagic;
    char length[4];
    qToBigEndian(static_cast<quint32>(utf8.size()), length);
    message.append(length, 4);
    message.append(utf8);
    return message;
}

HandOverState ReadHandOver(const QByteArray& received, QString& path)
{
    // Only as much of the magic as has arrived is compared, so a wrong first byte is rejected at
    // once while "KT" alone is still Incomplete.
    const qsizetype magicSeen = std::min(received.size(), kMagic.size());
    if (received.left(magicSeen) != kMagic.left(magicSeen))
        return HandOverState::Invalid;
    if (received.size() < kHeaderBytes)
        return HandOverState::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(received.constData() + kMagic.size());
    // Checked before waiting for the rest, so a sender announcing more than the limit is refused
    // without reading further.
    if (length > static_cast<quint32>(kMaxHandOverPathBytes))
        return HandOverState::Invalid;
    const qsizetype total = kHeaderBytes + static_cast<qsizetype>(length);
    if (received.size() < total)
        return HandOverState::Incomplete;
    // Example: a 10-byte path makes total 18, so 17 bytes received is Incomplete and 19 is
    // Invalid.
    if (received.size() > total)
        return HandOverState::Invalid;

    const QByteArray bytes = received.mid(kHeaderBytes);
    if (bytes.contains('\0'))
        return HandOverState::Invalid;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return HandOverState::Invalid;
    // Qt counts a path starting with ':' (a resource) as absolute: only a path of the file system is taken.
    if (!text.isEmpty() && (text.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(text)))
        return HandOverState::Invalid;
    path = text.isEmpty() ? QString() : QDir::cleanPath(text);
    return HandOverState::Complete;
}

} // namespace keytwine
