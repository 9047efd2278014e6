// The cipher engine, loaded by name from the program folder at its first use and bound export by export.
// The library stays loaded until the process ends.
#pragma once

#include "ktfengine.h"
#include "platform/dynamic_library.h"

#include <QByteArray>
#include <QString>

namespace keytwine {

// The engine's exports the application calls: X(name) for each. Each is bound by name and typed from the
// public header, so that a changed signature fails to compile here instead of failing at run time.
#define KTF_ENGINE_EXPORTS(X)                                                                                          \
    X(ktfinit)                                                                                                         \
    X(SetKey)                                                                                                          \
    X(SetPass)                                                                                                         \
    X(SetExtract)                                                                                                      \
    X(SetErace)                                                                                                        \
    X(SetExType)                                                                                                       \
    X(SetStubPath)                                                                                                     \
    X(GetExtract)                                                                                                      \
    X(GetErace)                                                                                                        \
    X(GetExType)                                                                                                       \
    X(GetRate)                                                                                                         \
    X(GetProcBytes)                                                                                                    \
    X(GetProcBytes64)                                                                                                  \
    X(GetConvName)                                                                                                     \
    X(GetVer)                                                                                                          \
    X(GoCipher)                                                                                                        \
    X(RtnCipher)                                                                                                       \
    X(SetSealCost)                                                                                                     \
    X(SealCipher)                                                                                                      \
    X(UnsealCipher)

struct EngineExports {
#define KTF_ENGINE_EXPORT_POINTER(name) decltype(&::name) name = nullptr;
    KTF_ENGINE_EXPORTS(KTF_ENGINE_EXPORT_POINTER)
#undef KTF_ENGINE_EXPORT_POINTER
};

class EngineLibrary {
public:
    // An engine looked for in folder (normally the program folder).
    explicit EngineLibrary(QString folder);

    // Loads and binds the library once; later calls return the first outcome. On failure Error() says
    // which file and why (missing file, unloadable, or a missing export).
    bool Load();
    // The bound exports after a successful Load(), else nullptr (loading first if not yet tried).
    const EngineExports* Exports();
    QString Error() const { return error_; }
    QString LibraryPath() const;

private:
    QString folder_;
    DynamicLibrary library_;
    EngineExports exports_{};
    bool tried_ = false;
    bool bound_ = false;
    QString error_;
};

// The process-wide engine from the program folder.
EngineLibrary& Engine();

// The engine's exports, or nullptr after telling the user (through the message seam) that the engine
// could not be loaded. Every caller must handle nullptr.
const EngineExports* EngineOrReport();

// A text as the engine takes it: the platform's 8-bit encoding of names (UTF-8 on POSIX, the ANSI code
// page on Windows).
QByteArray ToEngineText(const QString& text);
QString FromEngineText(const char* text);

} // namespace keytwine
