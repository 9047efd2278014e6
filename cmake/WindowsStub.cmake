# The Windows self-extracting decryptor and the Windows command line, cross-compiled with mingw-w64 as a
# separate configuration of this same source tree (only the cipher engine, the decryptor core, its Win32
# front end and ktf), into <build>/bin/windows/: ktfunseal.exe and ktf.exe. The Linux build keeps its own
# stub in <build>/bin, so the build's program folder holds both stubs where an installed one does.
# KTF_BUILD_WINDOWS_STUB (top-level CMakeLists.txt) turns it on by default whenever mingw-w64 is found.
if(NOT KTF_BUILD_WINDOWS_STUB)
  return()
endif()

include(ExternalProject)
set(KTF_WINDOWS_STUB_DIR ${CMAKE_BINARY_DIR}/bin/windows)
set(KTF_WINDOWS_STUB ${KTF_WINDOWS_STUB_DIR}/ktfunseal.exe)
set(KTF_WINDOWS_KTF ${KTF_WINDOWS_STUB_DIR}/ktf.exe)
ExternalProject_Add(ktfunseal_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw64.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DKTF_WINDOWS_STUB_ONLY=ON
    -DKTF_WINDOWS_STUB_DIR=${KTF_WINDOWS_STUB_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ktfunseal ktf
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${KTF_WINDOWS_STUB} ${KTF_WINDOWS_KTF}
  USES_TERMINAL_BUILD ON)
