// Fuzzes the reader of the message a later launch sends to the running instance, fed arbitrary bytes as
// they may arrive in pieces: a message is whole at exactly one length, what comes before it is only
// incomplete, anything after it makes it invalid, and a path taken is empty or absolute and cleaned.
// A path of valid text that the sender writes is read back as that path, cleaned.
//
// Input: the bytes another process sends.
#include "lifecycle/hand_over.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace keytwine;

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

HandOverState Read(const QByteArray& bytes, qsizetype length, QString& path)
{
    path = QStringLiteral("unset");
    return ReadHandOver(bytes.left(length), path);
}

// A path taken: empty, or absolute, cleaned and free of NUL.
void CheckTaken(const QString& path)
{
    if (path.isEmpty())
        return;
    Check(QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path && !path.contains(QChar(0)));
}

// The states of the prefixes of bytes: incomplete up to the message's length, whole there, invalid after;
// or, for a bad start, incomplete up to a point and invalid from there on.
void Prefixes(const QByteArray& bytes)
{
    std::vector<qsizetype> lengths;
    for (qsizetype n = 0; n <= std::min<qsizetype>(bytes.size(), 12); ++n)
        lengths.push_back(n);
    if (bytes.size() >= 8) {
        const auto declared = (static_cast<quint32>(static_cast<uint8_t>(bytes[4])) << 24) |
                              (static_cast<quint32>(static_cast<uint8_t>(bytes[5])) << 16) |
                              (static_cast<quint32>(static_cast<uint8_t>(bytes[6])) << 8) |
                              static_cast<quint32>(static_cast<uint8_t>(bytes[7]));
        const qsizetype total = 8 + static_cast<qsizetype>(std::min<quint32>(declared, 1u << 20));
        for (const qsizetype n : {total - 1, total, total + 1})
            lengths.push_back(std::min(n, bytes.size()));
    }
    lengths.push_back(bytes.size() - 1);
    lengths.push_back(bytes.size());
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());

    enum { Waiting, Whole, Refused } seen = Waiting;
    qsizetype wholeAt = -1;
    for (const qsizetype n : lengths) {
        if (n < 0)
            continue;
        QString path;
        const HandOverState state = Read(bytes, n, path);
        if (seen == Refused || (seen == Whole && n > wholeAt))
            Check(state == HandOverState::Invalid);
        if (state == HandOverState::Complete) {
            CheckTaken(path);
            // The message the sender writes for this path is read as the same path.
            QString again;
            Check(ReadHandOver(HandOverMessage(path), again) == HandOverState::Complete && again == path);
            seen = Whole;
            wholeAt = n;
        } else if (state == HandOverState::Invalid && seen == Waiting) {
            seen = Refused;
        }
    }
}

// Bytes taken as the text of a path (bytes that are not UTF-8 read as replacement characters): the message
// written for it is read back as the path cleaned when the path is absolute (not a Qt resource) and within
// the limit.
void RoundTrip(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString path;
    const HandOverState state = ReadHandOver(HandOverMessage(text), path);
    const bool valid = !text.contains(QChar(0)) && text.toUtf8().size() <= kMaxHandOverPathBytes &&
                       (text.isEmpty() || (QDir::isAbsolutePath(text) && !text.startsWith(QLatin1Char(':'))));
    Check((state == HandOverState::Complete) == valid);
    if (valid)
        Check(path == (text.isEmpty() ? QString() : QDir::cleanPath(text)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Prefixes(bytes);
    RoundTrip(bytes);
    return 0;
}
