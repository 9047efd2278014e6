// The cipher engine, loaded by name from the program folder at its first use and bound export by export.
// The library stays loaded until the process ends.
#pragma once

#include "platform/dynamic_library.h"

#include <QByteArray>
#include <QString>

namespace keytwine {

// The engine's exports the application calls, bound by name.
struct EngineExports {
    int (*ktfinit)();
    int (*SetKey)(const char*);
    int (*SetPass)(const char*);
    int (*SetExtract)(int);
    int (*SetErace)(int);
    int (*SetExType)(int);
    int (*GetExtract)();
    int (*GetErace)();
    int (*GetExType)();
    int (*GetRate)();
    int (*GetProcBytes)();
    long long (*GetProcBytes64)();
    const char* (*GetConvName)();
    const char* (*GetVer)();
    int (*GoCipher)(const char*);
    int (*RtnCipher)(const char*, int);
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
