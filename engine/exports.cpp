// The exported C interface: a thin layer over the one static engine instance and the pure algorithms.
// Every string that enters a static buffer is cut at the buffer's size.
#include "ktfengine.h"

#include "engine_state.h"
#include "names.h"
#include "platform.h"
#include "scramble.h"
#include "ways.h"

#include <climits>
#include <cstring>

// A mismatch between engine limits and the public header stops the build.
static_assert(ktf::kMaxPathBytes == KTF_MAX_PATH_BYTES && ktf::kMaxExtractPathBytes == KTF_MAX_EXTRACT_PATH_BYTES,
              "the public header states the engine's path limits");

namespace ktf {

// Clears only theory.key, so the theory cursor and nameStep keep their values across ktfinit.
void EngineState::Reset()
{
    theory.key.Clear();
    keyword.Clear();
    selfExtracting = 0;
    eraseSource = 0;
    level = kLevelHigh;
    rate = 0;
    processedBytes = 0;
    convertedName[0] = '\0';
    // sizeof on the literal includes its terminator, so the default path is copied terminated.
    std::memcpy(stubPath, KTF_STUB_FILE_NAME, sizeof KTF_STUB_FILE_NAME);
    stubPathChosen = false;
    sealCost = sealed::kDefaultCost;
}

EngineState& Engine()
{
    static EngineState state;
    return state;
}

} // namespace ktf

namespace {

using ktf::Engine;

// A text result of the scramblers: at most 255 bytes plus the terminator.
struct TextBuffer {
    char bytes[ktf::kMaxKeyBytes + 1];
    size_t length;

    // Copies at most 255 bytes, stopping at the terminator; a null text gives an empty string, and
    // a 300-byte text keeps its first 255.
    void Load(const char* text)
    {
        length = 0;
        while (text != nullptr && length < ktf::kMaxKeyBytes && text[length] != '\0') {
            bytes[length] = text[length];
            ++length;
        }
        bytes[length] = '\0';
    }
    // The same bytes seen as signed codes, the form the scramblers work on.
    signed char* Codes() { return reinterpret_cast<signed char*>(bytes); }
};

// Each scrambler export has its own result, so a returned pointer stays valid until that same
// function is called again.
TextBuffer xfar1Result, rxfar1Result, xfarWResult, rxfarWResult;
char convertedNameCopy[ktf::kMaxPathBytes + 1];

const char* KeyedShiftInto(TextBuffer& buffer, const char* text, int direction)
{
    buffer.Load(text);
    const ktf::KeyText& key = Engine().theory.key;
    // The engine reads password bytes as signed values.
    auto keyCode = [&key](size_t j) { return static_cast<int>(static_cast<signed char>(key.bytes[j])); };
    // XfarW passes -1 and RXfarW +1; the key length bounds the key bytes the shift reads.
    ktf::KeyedShift(buffer.Codes(), buffer.length, static_cast<size_t>(key.length), keyCode, direction);
    return buffer.bytes;
}

} // namespace

extern "C" {

int ktfinit(void)
{
    Engine().Reset();
    return 0;
}

int SetKey(const char* key)
{
    return Engine().theory.key.Assign(key) ? 1 : 0;
}

int SetPass(const char* keyword)
{
    return Engine().keyword.Assign(keyword) ? 1 : 0;
}

int SetExtract(int flag)
{
    Engine().selfExtracting = flag != 0 ? 1 : 0;
    return 1;
}

int SetErace(int flag)
{
    Engine().eraseSource = flag != 0 ? 1 : 0;
    return 1;
}

int SetExType(int level)
{
    // Only the low byte counts: 0x141 is checked as 0x41; an unknown code leaves the level
    // unchanged and returns 0.
    const int code = level & 0xFF;
    if (!ktf::IsLevelCode(code))
        return 0;
    Engine().level = static_cast<char>(code);
    return 1;
}

int SetStubPath(const char* path)
{
    // Null or empty restores the default stub and clears the chosen flag.
    if (path == nullptr || path[0] == '\0') {
        std::memcpy(Engine().stubPath, KTF_STUB_FILE_NAME, sizeof KTF_STUB_FILE_NAME);
        Engine().stubPathChosen = false;
        return 1;
    }
    const size_t length = std::strlen(path);
    // stubPath holds kMaxPathBytes plus one, so a path up to that length fits with its terminator.
    if (length > ktf::kMaxPathBytes)
        return 0;
    std::memcpy(Engine().stubPath, path, length + 1);
    Engine().stubPathChosen = true;
    return 1;
}

int GetExtract(void)
{
    return Engine().selfExtracting;
}

int GetErace(void)
{
    return Engine().eraseSource;
}

int GetExType(void)
{
    return Engine().level;
}

int GetRate(void)
{
    return Engine().rate;
}

int GetProcBytes(void)
{
    const long long bytes = Engine().processedBytes;
    // Saturates at INT_MAX for outputs past 2 GiB; GetProcBytes64 gives the full count.
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

long long GetProcBytes64(void)
{
    return Engine().processedBytes;
}

const char* GetConvName(void)
{
    // convertedName may hold more than kMaxPathBytes, so the copy is cut and terminated at that
    // limit.
    std::memcpy(convertedNameCopy, Engine().convertedName, sizeof convertedNameCopy);
    convertedNameCopy[ktf::kMaxPathBytes] = '\0';
    return convertedNameCopy;
}

const char* GetVer(void)
{
    return "Ver1.09";
}

int SetSealCost(int opsLimit, int memKiB)
{
    // Both zero means the default; a negative or out-of-limits cost returns 0 and keeps the
    // current one.
    if (opsLimit == 0 && memKiB == 0) {
        Engine().sealCost = ktf::sealed::kDefaultCost;
        return 1;
    }
    if (opsLimit < 0 || memKiB < 0)
        return 0;
    const ktf::sealed::Cost cost{static_cast<uint32_t>(opsLimit), static_cast<uint32_t>(memKiB)};
    if (!ktf::sealed::CostInLimits(cost))
        return 0;
    Engine().sealCost = cost;
    return 1;
}

int GetSealCost(int* opsLimit, int* memKiB)
{
    // Either pointer may be null and is then skipped.
    if (opsLimit != nullptr)
        *opsLimit = static_cast<int>(Engine().sealCost.opsLimit);
    if (memKiB != nullptr)
        *memKiB = static_cast<int>(Engine().sealCost.memKiB);
    return 1;
}

int CipherWay(int byte)
{
    return ktf::CipherWay(Engine().theory, byte);
}

int RCipherWay(int byte)
{
    return ktf::RCipherWay(Engine().theory, byte);
}

int KtfWayA(int byte)
{
    return ktf::KtfWayA(Engine().theory, byte);
}

int RKtfWayA(int byte)
{
    return ktf::RKtfWayA(Engine().theory, byte);
}

int KtfWayB(int byte)
{
    return ktf::KtfWayB(Engine().theory, byte);
}

int RKtfWayB(int byte)
{
    return ktf::RKtfWayB(Engine().theory, byte);
}

int KtfWaySel(void)
{
    return ktf::KtfWaySel(Engine().theory);
}

int KtfWayCom(int byte)
{
    return ktf::KtfWayCom(Engine().theory, byte);
}

int RKtfWayCom(int byte)
{
    return ktf::RKtfWayCom(Engine().theory, byte);
}

int Xfar2(int c)
{
    // Only the low byte is used, read as signed, and the result masked to 0..255: passing -1 or
    // 255 gives the same input.
    return ktf::Xfar2(Engine().nameStep, static_cast<signed char>(c & 0xFF)) & 0xFF;
}

int RXfar2(int c)
{
    return ktf::RXfar2(Engine().nameStep, static_cast<signed char>(c & 0xFF)) & 0xFF;
}

void Xfar2ini(void)
{
    // Resets the shared step only, so the next Xfar2, RXfar2 or name walk starts again from the
    // first shift.
    Engine().nameStep.step = 0;
}

const char* Xfar1(const char* text)
{
    xfar1Result.Load(text);
    ktf::AddScramble(xfar1Result.Codes(), xfar1Result.length);
    return xfar1Result.bytes;
}

const char* RXfar1(const char* text)
{
    rxfar1Result.Load(text);
    ktf::AddUnscramble(rxfar1Result.Codes(), rxfar1Result.length);
    return rxfar1Result.bytes;
}

const char* XfarW(const char* text)
{
    return KeyedShiftInto(xfarWResult, text, -1);
}

const char* RXfarW(const char* text)
{
    return KeyedShiftInto(rxfarWResult, text, +1);
}

int DataPosCnv(int c, int n)
{
    return ktf::DataPosCnv(c, n);
}

int IsDataRange(int c)
{
    return ktf::IsDataRange(static_cast<signed char>(c & 0xFF));
}

int IsKanji(const char* pair)
{
    // True is returned as -1, false as 0; a null pair counts as false.
    return pair != nullptr && ktf::IsKanji(pair) ? -1 : 0;
}

int EncryptFileName(char* text)
{
    // The name is rewritten in place using the current level and the shared name step; null
    // returns 0.
    if (text == nullptr)
        return 0;
    return ktf::EncryptFileName(ktf::PlatformNameRules(), Engine().nameStep, text, Engine().level);
}

int ShowMsg(const char* text, const char* caption)
{
    // Null text or caption is shown as empty.
    return ktf::ShowMessage(text != nullptr ? text : "", caption != nullptr ? caption : "");
}

} // extern "C"
