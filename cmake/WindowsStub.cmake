# The Windows self-extracting decryptor, cross-compiled with mingw-w64 as a separate configuration of this
# same source tree (only the cipher core, the decryptor core and its Win32 front end), into
# <build>/windows/ktfunseal.exe. The Linux build keeps its own stub in <build>/bin.
# KTF_BUILD_WINDOWS_STUB (top-level CMakeLists.txt) turns it on by default whenever mingw-w64 is found.
if(NOT KTF_BUILD_WINDOWS_STUB)
  return()
endif()

include(ExternalProject)
set(KTF_WINDOWS_STUB_DIR ${CMAKE_BINARY_DIR}/windows)
set(KTF_WINDOWS_STUB ${KTF_WINDOWS_STUB_DIR}/ktfunseal.exe)
ExternalProject_Add(ktfunseal_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw64.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DKTF_WINDOWS_STUB_ONLY=ON
    -DKTF_WINDOWS_STUB_DIR=${KTF_WINDOWS_STUB_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ktfunseal
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KTF_WINDOWS_STUB}
  USES_TERMINAL_BUILD ON)
