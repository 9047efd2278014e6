# The Windows self-extracting decryptor, the engine DLL and the Windows command line, cross-compiled with
# mingw-w64 as a separate configuration of this same source tree (only the cipher engine, the decryptor core,
# its Win32 front end and ktf, and with the tests the engine's Windows test programs), into <build>/bin/windows/:
# ktfunseal.exe, the sealed receiver ktfunseal4.exe, ktfengine.dll with its import library libktfengine.dll.a,
# and ktf.exe. The Linux build keeps
# its own stub in <build>/bin, so the build's program folder holds both stubs where an installed one does.
# KTF_BUILD_WINDOWS_STUB (top-level CMakeLists.txt) turns it on by default whenever mingw-w64 is found.
if(NOT KTF_BUILD_WINDOWS_STUB)
  return()
endif()

include(ExternalProject)
include(SodiumWindows)
set(KTF_WINDOWS_STUB_DIR ${CMAKE_BINARY_DIR}/bin/windows)
set(KTF_WINDOWS_STUB ${KTF_WINDOWS_STUB_DIR}/ktfunseal.exe)
set(KTF_WINDOWS_SEALED_STUB ${KTF_WINDOWS_STUB_DIR}/ktfunseal4.exe)
set(KTF_WINDOWS_ENGINE ${KTF_WINDOWS_STUB_DIR}/ktfengine.dll)
set(KTF_WINDOWS_KTF ${KTF_WINDOWS_STUB_DIR}/ktf.exe)
set(ktf_windows_targets ktfunseal ktfunseal4 ktfengine ktf)
set(ktf_windows_byproducts ${KTF_WINDOWS_STUB} ${KTF_WINDOWS_SEALED_STUB} ${KTF_WINDOWS_ENGINE} ${KTF_WINDOWS_STUB_DIR}/libktfengine.dll.a
    ${KTF_WINDOWS_KTF})
if(KTF_BUILD_TESTS)
  list(APPEND ktf_windows_targets engine_dll_driver engine_dll_linked)
  list(APPEND ktf_windows_byproducts ${KTF_WINDOWS_STUB_DIR}/engine_dll_driver.exe
       ${KTF_WINDOWS_STUB_DIR}/engine_dll_linked.exe)
endif()
ExternalProject_Add(ktfunseal_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw64.cmake
    -DCMAKE_BUILD_TYPE=MinSizeRel
    -DKTF_WINDOWS_STUB_ONLY=ON
    -DKTF_WINDOWS_STUB_DIR=${KTF_WINDOWS_STUB_DIR}
    -DKTF_WARNINGS_AS_ERRORS=${KTF_WARNINGS_AS_ERRORS}
    -DKTF_BUILD_TESTS=${KTF_BUILD_TESTS}
    -DKTF_SODIUM_WINDOWS_PREFIX=${KTF_SODIUM_WINDOWS_PREFIX}
  DEPENDS sodium_windows
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${ktf_windows_targets}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ktf_windows_byproducts}
  USES_TERMINAL_BUILD ON)
