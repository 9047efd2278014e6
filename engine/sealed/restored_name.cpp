/*
 * Picks the restored output path beside a sealed file. ChooseOutputName copies the sealed path's
 * folder into out.path once. TryName then writes each candidate after it: the record's name, the
 * own name less its sealed extension, and the own name plus ".out". TryName checks that the
 * candidate fits, is a plain name and is not the sealed file's own name. When it rejects one, it
 * cuts out.path back to the folder so the next try starts clean.
 */
#include "restored_name.h"

#include "sealed_format.h"

#include <algorithm>
#include <cstring>

namespace ktf::sealed {
namespace {

bool EndsWith(const char* text, size_t length, const char* suffix)
{
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::memcmp(text + length - suffixLength, suffix, suffixLength) == 0;
}

bool TryName(const NameRules& rules, const char* own, size_t ownLength, const char* name, size_t length,
             const char* suffix, OutputName& out)
{
    const size_t suffixLength = std::strlen(suffix);
    // Example: a folder of 5 bytes, a 10-byte name and ".out" need 19 bytes, refused when
    // maxPathBytes is 18.
    if (out.folderLength + length + suffixLength > out.maxPathBytes)
        return false;
    char* at = out.path + out.folderLength;
    std::memcpy(at, name, length);
    // suffixLength + 1 copies the suffix's terminator, so an empty suffix still ends the path.
    std::memcpy(at + length, suffix, suffixLength + 1);
    const size_t total = length + suffixLength;
    // The sealed file itself is never the output.
    if (!IsPlainFileName(rules, at, total) || (total == ownLength && std::memcmp(at, own, total) == 0)) {
        *at = '\0';
        return false;
    }
    return true;
}

} // namespace

bool IsPlainFileName(const NameRules& rules, const char* name, size_t length)
{
    if (length == 0 || (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    if (rules.dropsTrailingDotsAndSpaces && (name[length - 1] == '.' || name[length - 1] == ' '))
        return false;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A slash is refused under every rules value, even where the rules take it for no
        // separator.
        if (byte < 0x20 || byte == 0x7F || byte == '/')
            return false;
        // A double-byte pair's trail byte is no separator.
        if (i + 1 < length && rules.pairsAt(name + i)) {
            ++i;
            continue;
        }
        if (rules.isSeparator(name[i]))
            return false;
    }
    return true;
}

OutputName ChooseOutputName(const NameRules& rules, const char* sealedPath, const char* recordName, size_t recordLength,
                            size_t maxPathBytes)
{
    OutputName out;
    out.maxPathBytes = std::min(maxPathBytes, kMaxFilePathBytes);
    const size_t pathLength = std::strlen(sealedPath);
    if (pathLength > out.maxPathBytes)
        return out;
    // The length includes the separator; a path with none gives -1 + 1 = 0, an empty folder.
    out.folderLength = static_cast<size_t>(LastSeparator(rules, sealedPath, pathLength) + 1);
    std::memcpy(out.path, sealedPath, out.folderLength);
    const char* own = sealedPath + out.folderLength;
    const size_t ownLength = pathLength - out.folderLength;
    if (TryName(rules, own, ownLength, recordName, recordLength, "", out)) {
        out.from = RestoredFrom::Record;
        return out;
    }
    // ".KT4", or ".KT4.exe" of a self-extracting file.
    const size_t extension = EndsWith(own, ownLength, kSealedProgramExtension) ? sizeof kSealedProgramExtension - 1
                             : EndsWith(own, ownLength, kSealedExtension)      ? sizeof kSealedExtension - 1
                                                                               : 0;
    // An own name that is only the extension leaves length 0, which IsPlainFileName refuses.
    if (extension > 0 && TryName(rules, own, ownLength, own, ownLength - extension, "", out)) {
        out.from = RestoredFrom::OwnName;
        return out;
    }
    if (TryName(rules, own, ownLength, own, ownLength, ".out", out)) {
        out.from = RestoredFrom::OwnNameOut;
        return out;
    }
    // No candidate fit: path and folderLength are emptied and from stays None.
    out.path[0] = '\0';
    out.folderLength = 0;
    return out;
}

} // namespace ktf::sealed
