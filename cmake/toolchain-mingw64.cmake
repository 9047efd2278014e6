# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain
# (packages g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KTF_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${KTF_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER ${KTF_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${KTF_MINGW_PREFIX}-windres REQUIRED)
find_program(CMAKE_STRIP ${KTF_MINGW_PREFIX}-strip)

# Look for libraries and headers in the target's sysroot only; programs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KTF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
