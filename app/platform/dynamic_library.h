// A shared library opened by full path, with symbols looked up by name.
#pragma once

#include <QString>

namespace keytwine {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Opens the library at path; on failure returns false and Error() names the cause.
    bool Open(const QString& path);
    // Address of an exported symbol, or nullptr.
    void* Symbol(const char* name) const;
    QString Error() const { return error_; }

    // File name of a library called base on this platform (libbase.so, base.dll).
    static QString FileNameOf(const QString& base);

private:
    void* handle_ = nullptr;
    QString error_;
};

} // namespace keytwine
