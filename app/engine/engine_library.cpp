/*
 * Opens the engine library found in a folder and binds every export of KTF_ENGINE_EXPORTS into
 * EngineExports. The first outcome is kept, so later calls never retry. Engine() holds one
 * instance for the program folder, and EngineOrReport() shows that instance's error to the user.
 * The text helpers convert to and from the local 8-bit encoding.
 */
#include "engine/engine_library.h"

#include "platform/program_folder.h"
#include "ui/message_box.h"

#include <QFileInfo>

#include <utility>

namespace keytwine {
namespace {

// Binds one function pointer to the export of the same name; false if the export is missing.
template <typename Function> bool Bind(const DynamicLibrary& library, Function& target, const char* name)
{
    target = reinterpret_cast<Function>(library.Symbol(name));
    return target != nullptr;
}

} // namespace

EngineLibrary::EngineLibrary(QString folder) : folder_(std::move(folder)) {}

QString EngineLibrary::LibraryPath() const
{
    return JoinFolderAndName(folder_, DynamicLibrary::FileNameOf(QStringLiteral("ktfengine")));
}

bool EngineLibrary::Load()
{
    // A failed first attempt is final: nothing is reopened, and error_ keeps its first message.
    if (tried_)
        return bound_;
    tried_ = true;
    const QString path = LibraryPath();
    if (!QFileInfo::exists(path)) {
        error_ = QStringLiteral("%1: the cipher engine library is missing").arg(path);
        return false;
    }
    if (!library_.Open(path)) {
        error_ = QStringLiteral("%1: %2").arg(path, library_.Error());
        return false;
    }
#define KTF_BIND(name)                                                                                                 \
    if (!Bind(library_, exports_.name, #name)) {                                                                       \
        error_ = QStringLiteral("%1: the export %2 is missing").arg(path, QStringLiteral(#name));                      \
        return false;                                                                                                  \
    }
    // Binds in list order. The first missing export returns with bound_ still false, so Exports()
    // gives nullptr even though the earlier pointers were set.
    KTF_ENGINE_EXPORTS(KTF_BIND)
#undef KTF_BIND
    bound_ = true;
    return true;
}

const EngineExports* EngineLibrary::Exports()
{
    return Load() ? &exports_ : nullptr;
}

EngineLibrary& Engine()
{
    // Built on the first call, so the program folder is asked for only then.
    static EngineLibrary engine(ProgramFolder());
    return engine;
}

const EngineExports* EngineOrReport()
{
    const EngineExports* exports = Engine().Exports();
    if (exports == nullptr)
        ShowMessage(Engine().Error(), QStringLiteral("Keytwine"));
    return exports;
}

QByteArray ToEngineText(const QString& text)
{
    return text.toLocal8Bit();
}

QString FromEngineText(const char* text)
{
    // A null pointer gives an empty string.
    return text != nullptr ? QString::fromLocal8Bit(text) : QString();
}

} // namespace keytwine
