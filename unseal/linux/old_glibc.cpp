// The stub runs on every x86-64 Linux with glibc 2.31 or later, though it is built against a newer glibc.
// The build wraps (--wrap, see CMakeLists.txt) the few functions whose default version is newer than 2.31
// and binds each wrapper to the version that 2.31 already had.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" {

using MainFunction = int (*)(int, char**, char**);
using InitFunction = void (*)();

// The versions of 2.31, which newer glibc keeps for programs built against it.
int ktf_libc_start_main_2_2_5(MainFunction, int, char**, InitFunction, InitFunction, InitFunction, void*);
void* ktf_dlopen_2_2_5(const char*, int);
void* ktf_dlsym_2_2_5(void*, const char*);
char* ktf_dlerror_2_2_5();
__asm__(".symver ktf_libc_start_main_2_2_5, __libc_start_main@GLIBC_2.2.5");
__asm__(".symver ktf_dlopen_2_2_5, dlopen@GLIBC_2.2.5");
__asm__(".symver ktf_dlsym_2_2_5, dlsym@GLIBC_2.2.5");
__asm__(".symver ktf_dlerror_2_2_5, dlerror@GLIBC_2.2.5");

// Bounds of the program's constructor arrays, provided by the linker.
extern InitFunction __preinit_array_start[] __attribute__((visibility("hidden")));
extern InitFunction __preinit_array_end[] __attribute__((visibility("hidden")));
extern InitFunction __init_array_start[] __attribute__((visibility("hidden")));
extern InitFunction __init_array_end[] __attribute__((visibility("hidden")));

// Before 2.34 the start-up code of the program itself ran its constructors, through this argument; from
// 2.34 on, glibc runs them itself when it is null and calls it otherwise. Passing it works with both.
static void RunConstructors()
{
    for (InitFunction* f = __preinit_array_start; f != __preinit_array_end; ++f)
        (*f)();
    for (InitFunction* f = __init_array_start; f != __init_array_end; ++f)
        (*f)();
}

// The start files of the build machine call this in place of __libc_start_main@GLIBC_2.34.
int __wrap___libc_start_main(MainFunction main, int argc, char** argv, InitFunction, InitFunction,
                             InitFunction rtldFini, void* stackEnd)
{
    return ktf_libc_start_main_2_2_5(main, argc, argv, RunConstructors, nullptr, rtldFini, stackEnd);
}

// fstat and lstat became functions of their own in 2.33; the system calls are the same everywhere.
int __wrap_fstat64(int fd, struct stat64* status)
{
    return static_cast<int>(syscall(SYS_fstat, fd, status));
}

// libsodium's random source asks fstat of its device; a program that links it in wraps fstat as well.
int __wrap_fstat(int fd, struct stat* status)
{
    return static_cast<int>(syscall(SYS_fstat, fd, status));
}

int __wrap_lstat64(const char* path, struct stat64* status)
{
    return static_cast<int>(syscall(SYS_lstat, path, status));
}

// Until 2.34 these lived in libdl.so.2, which the stub therefore names as needed; from 2.34 on, libc.so.6
// has them under the same old version.
void* __wrap_dlopen(const char* file, int mode)
{
    return ktf_dlopen_2_2_5(file, mode);
}

void* __wrap_dlsym(void* handle, const char* name)
{
    return ktf_dlsym_2_2_5(handle, name);
}

char* __wrap_dlerror()
{
    return ktf_dlerror_2_2_5();
}

} // extern "C"
