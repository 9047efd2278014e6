/*
 * Opens a shared library through dlopen and looks up its symbols with dlsym. The handle stays open
 * until the object is destroyed.
 */
#include "platform/dynamic_library.h"

#include <QFile>

#include <dlfcn.h>

namespace keytwine {

DynamicLibrary::~DynamicLibrary()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

bool DynamicLibrary::Open(const QString& path)
{
    // A second Open keeps the library already loaded and succeeds, even for another path.
    if (handle_ != nullptr)
        return true;
    // A full path: the loader never searches other folders for it.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* cause = dlerror();
        // dlerror can return null, so a fixed text stands in for the cause.
        error_ = cause != nullptr ? QString::fromLocal8Bit(cause) : QStringLiteral("cannot be loaded");
        return false;
    }
    error_.clear();
    return true;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

QString DynamicLibrary::FileNameOf(const QString& base)
{
#ifdef __APPLE__
    // A base of "engine" gives "libengine.dylib" here and "libengine.so" below.
    return QStringLiteral("lib%1.dylib").arg(base);
#else
    return QStringLiteral("lib%1.so").arg(base);
#endif
}

} // namespace keytwine
